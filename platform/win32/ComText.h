#pragma once

#include "platform/win32/WinApi.h"

// After windows.h, which it rests on.
#include <oleauto.h>

#include <cstdint>
#include <string>
#include <string_view>

// A BSTR that the program made, freed once.
class TBstr {
 public:
  explicit TBstr(std::string_view utf8);
  TBstr(const TBstr&) = delete;
  TBstr& operator=(const TBstr&) = delete;
  ~TBstr() { SysFreeString(text_); }

  BSTR Get() const { return text_; }

 private:
  BSTR text_;
};

std::string Utf8FromBstr(const wchar_t* text);

// The arguments of an automation event, by reference or by value as the
// sender chose to pass them.
std::string TextArgument(const VARIANTARG& argument);
std::int32_t IntegerArgument(const VARIANTARG& argument);
bool BoolArgument(const VARIANTARG& argument);
void SetBoolArgument(VARIANTARG& argument, bool value);
