#include "platform/win32/Win32WindowPeer.h"

#include "platform/Canvas.h"
#include "platform/CanvasPeer.h"
#include "platform/win32/Win32Dpi.h"
#include "platform/win32/Win32Pixels.h"
#include "platform/win32/Win32WindowClass.h"

namespace {

// A paint pass: BeginPaint .. EndPaint.
class TPaintPass {
 public:
  explicit TPaintPass(HWND window) : window_(window), dc_(BeginPaint(window, &paint_)) {}
  ~TPaintPass() { EndPaint(window_, &paint_); }
  TPaintPass(const TPaintPass&) = delete;
  TPaintPass& operator=(const TPaintPass&) = delete;
  HDC Dc() const { return dc_; }
  const RECT& Dirty() const { return paint_.rcPaint; }

 private:
  HWND window_;
  PAINTSTRUCT paint_{};
  HDC dc_;
};

}  // namespace

// The form paints the dirty part of a backing picture at the device scale;
// the picture then goes to the window, fitted to the display's own pixels
// where its scale is fractional.
void TWin32WindowPeer::Paint() {
  TPaintPass pass(Window());
  const int dpi = Dpi();
  const int scale = DeviceScaleForDpi(dpi);
  const TSize client = ClientSize();
  TRect dirty = ToLogical(pass.Dirty(), dpi);
  if (backing_.LogicalSize() != client || backing_.Scale() != scale) {
    backing_ = TPixels({client.Width * scale, client.Height * scale}, scale);
    dirty = TRect::FromSize(0, 0, client.Width, client.Height);
  }
  if (!backing_.Empty()) {
    const std::unique_ptr<ICanvasPeer> peer = CanvasPeerOnPixels(backing_);
    TCanvas canvas(peer.get());
    client_.PeerPaint(canvas, dirty);
    RECT target{};
    GetClientRect(Window(), &target);
    const BITMAPINFO info = TopDownDibInfo({backing_.Width(), backing_.Height()});
    if (target.right == backing_.Width() && target.bottom == backing_.Height()) {
      SetDIBitsToDevice(
          pass.Dc(), 0, 0, static_cast<DWORD>(target.right), static_cast<DWORD>(target.bottom), 0,
          0, 0, static_cast<UINT>(backing_.Height()), backing_.Bytes(), &info, DIB_RGB_COLORS);
    } else {
      SetStretchBltMode(pass.Dc(), HALFTONE);
      SetBrushOrgEx(pass.Dc(), 0, 0, nullptr);
      StretchDIBits(pass.Dc(), 0, 0, target.right, target.bottom, 0, 0, backing_.Width(),
                    backing_.Height(), backing_.Bytes(), &info, DIB_RGB_COLORS, SRCCOPY);
    }
  }
  presentedSinceShown_ = true;
  if (!presentedWaiters_.empty()) {
    ReportPresentedSoon();
  }
}

// The picture at the device scale (the larger one from scale 2 on), fitted
// to the window's size in device pixels, with its own alpha.
void TWin32WindowPeer::UpdateLayered() {
  const int dpi = Dpi();
  const TPixels& source = DeviceScaleForDpi(dpi) >= 2 && layered2x_ ? *layered2x_ : *layered_;
  const TSize logical = layered_->LogicalSize();
  const TSize device{ToDevice(logical.Width, dpi), ToDevice(logical.Height, dpi)};
  const TDibSection picture(source, device);
  const TMemoryDc dc(CreateCompatibleDC(nullptr));
  const TSelectedBitmap selected(dc.get(), picture.Bitmap());
  RECT bounds{};
  GetWindowRect(Window(), &bounds);
  POINT position{bounds.left, bounds.top};
  SIZE size{device.Width, device.Height};
  POINT origin{0, 0};
  BLENDFUNCTION blend{AC_SRC_OVER, 0, constantAlpha_, AC_SRC_ALPHA};
  UpdateLayeredWindow(Window(), nullptr, &position, &size, dc.get(), &origin, 0, &blend, ULW_ALPHA);
  presentedSinceShown_ = true;
}

void TWin32WindowPeer::WhenPresented(std::function<void()> presented) {
  presentedWaiters_.push_back(std::move(presented));
  if (!IsVisible() || IsIconic(Window()) != FALSE || presentedSinceShown_) {
    ReportPresentedSoon();
  }
}

void TWin32WindowPeer::ReportPresentedSoon() {
  // Posted to the window, so that it is dropped with the window.
  PostMessageW(Window(), kPresentedMessage, 0, 0);
}

void TWin32WindowPeer::ReportPresented() {
  if (IsVisible() && IsIconic(Window()) == FALSE && !presentedSinceShown_) {
    return;
  }
  std::vector<std::function<void()>> waiters = std::move(presentedWaiters_);
  presentedWaiters_.clear();
  for (auto& presented : waiters) {
    presented();
  }
}
