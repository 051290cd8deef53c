#include "platform/win32/ComText.h"

#include "platform/win32/WideText.h"

TBstr::TBstr(std::string_view utf8) : text_(SysAllocString(WideFromUtf8(utf8).c_str())) {}

std::string Utf8FromBstr(const wchar_t* text) {
  return text != nullptr ? Utf8FromWide(text) : std::string();
}

namespace {

// A VARIANT passed by reference to a VARIANT stands for the inner one.
const VARIANTARG& Inner(const VARIANTARG& argument) {
  if (argument.vt == (VT_BYREF | VT_VARIANT) && argument.pvarVal != nullptr) {
    return Inner(*argument.pvarVal);
  }
  return argument;
}

}  // namespace

std::string TextArgument(const VARIANTARG& argument) {
  const VARIANTARG& value = Inner(argument);
  if (value.vt == VT_BSTR) {
    return Utf8FromBstr(value.bstrVal);
  }
  if (value.vt == (VT_BYREF | VT_BSTR) && value.pbstrVal != nullptr) {
    return Utf8FromBstr(*value.pbstrVal);
  }
  return {};
}

std::int32_t IntegerArgument(const VARIANTARG& argument) {
  const VARIANTARG& value = Inner(argument);
  switch (value.vt) {
    case VT_I4:
    case VT_INT:
      return value.lVal;
    case VT_UI4:
    case VT_UINT:
      return static_cast<std::int32_t>(value.ulVal);
    case VT_BYREF | VT_I4:
      return value.plVal != nullptr ? *value.plVal : 0;
    default:
      return 0;
  }
}

bool BoolArgument(const VARIANTARG& argument) {
  const VARIANTARG& value = Inner(argument);
  if (value.vt == VT_BOOL) {
    return value.boolVal != VARIANT_FALSE;
  }
  return value.vt == (VT_BYREF | VT_BOOL) && value.pboolVal != nullptr &&
         *value.pboolVal != VARIANT_FALSE;
}

void SetBoolArgument(VARIANTARG& argument, bool value) {
  if (argument.vt == (VT_BYREF | VT_BOOL) && argument.pboolVal != nullptr) {
    *argument.pboolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
  }
}
