#include "platform/win32/GdiplusSession.h"

#include "platform/win32/WinApi.h"

#include <objidl.h>

#include <gdiplus.h>

#include <stdexcept>

namespace {

class TGdiplusSession {
 public:
  TGdiplusSession() {
    const Gdiplus::GdiplusStartupInput input;
    if (Gdiplus::GdiplusStartup(&token_, &input, nullptr) != Gdiplus::Ok) {
      throw std::runtime_error("GDI+ did not start");
    }
  }
  ~TGdiplusSession() { Gdiplus::GdiplusShutdown(token_); }
  TGdiplusSession(const TGdiplusSession&) = delete;
  TGdiplusSession& operator=(const TGdiplusSession&) = delete;

 private:
  ULONG_PTR token_ = 0;
};

}  // namespace

void EnsureGdiplusStarted() {
  static const TGdiplusSession session;
}
