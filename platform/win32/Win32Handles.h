#pragma once

#include "platform/win32/WinApi.h"

// After windows.h, which it rests on.
#include <objbase.h>

#include <memory>
#include <type_traits>

// Owners of the system's handles: each closes its handle exactly once.

struct HandleCloser {
  void operator()(HANDLE handle) const { CloseHandle(handle); }
};
// A kernel object's handle; INVALID_HANDLE_VALUE must be turned into nullptr
// by whoever receives one (the snapshot and file functions return it).
using TKernelHandle = std::unique_ptr<std::remove_pointer_t<HANDLE>, HandleCloser>;

inline TKernelHandle OwnHandle(HANDLE handle) {
  return TKernelHandle(handle == INVALID_HANDLE_VALUE ? nullptr : handle);
}

struct FindCloser {
  void operator()(HANDLE search) const { FindClose(search); }
};
// A file search; FindFirstFile's INVALID_HANDLE_VALUE becomes nullptr.
using TFindHandle = std::unique_ptr<std::remove_pointer_t<HANDLE>, FindCloser>;

inline TFindHandle OwnFindHandle(HANDLE search) {
  return TFindHandle(search == INVALID_HANDLE_VALUE ? nullptr : search);
}

struct RegistryKeyCloser {
  void operator()(HKEY key) const { RegCloseKey(key); }
};
using TRegistryKey = std::unique_ptr<std::remove_pointer_t<HKEY>, RegistryKeyCloser>;

// A COM interface pointer that releases its reference.
template <typename Interface>
class TComPtr {
 public:
  TComPtr() = default;
  TComPtr(const TComPtr&) = delete;
  TComPtr& operator=(const TComPtr&) = delete;
  ~TComPtr() {
    if (pointer_) {
      pointer_->Release();
    }
  }

  Interface* operator->() const { return pointer_; }
  Interface* Get() const { return pointer_; }
  // Where a creating call puts the new pointer.
  void** PutVoid() { return reinterpret_cast<void**>(&pointer_); }

 private:
  Interface* pointer_ = nullptr;
};

// COM on the calling thread for as long as the object lives. A thread that
// already runs COM in the other apartment model keeps it and may still use
// in-process objects that support both models.
class TComScope {
 public:
  TComScope() : result_(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)) {}
  TComScope(const TComScope&) = delete;
  TComScope& operator=(const TComScope&) = delete;
  ~TComScope() {
    if (SUCCEEDED(result_)) {
      CoUninitialize();
    }
  }

  bool Usable() const { return SUCCEEDED(result_) || result_ == RPC_E_CHANGED_MODE; }

 private:
  HRESULT result_;
};
