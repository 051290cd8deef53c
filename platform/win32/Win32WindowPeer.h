#pragma once

#include "platform/win32/WinApi.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Backend.h"
#include "platform/win32/Win32GuiHandles.h"

// A form's native window: an HWND of the launcher's one window class. The
// form's own controls are painted by the portable layer into a backing
// picture of the client area, which WM_PAINT copies to the window; a layered
// picture replaces it with UpdateLayeredWindow; native children (the browser
// control) are child windows above it.
class TWin32WindowPeer : public IWindowPeer {
 public:
  explicit TWin32WindowPeer(IWindowPeerClient& client);
  ~TWin32WindowPeer() override;
  TWin32WindowPeer(const TWin32WindowPeer&) = delete;
  TWin32WindowPeer& operator=(const TWin32WindowPeer&) = delete;

  HWND Window() const { return window_.get(); }
  // The peer of one of the launcher's windows; nullptr for any other window.
  static TWin32WindowPeer* FromWindow(HWND window);
  // Offers a key message meant for this window or one of its children to the
  // form first; true when the form consumed it.
  bool OfferKey(const MSG& message);

  void SetBounds(const TRect& bounds) override;
  TRect Bounds() const override;
  TPoint ClientOrigin() const override;
  TSize ClientSize() const override;
  void SetCaption(const std::string& caption) override;
  void SetIcon(const TPixels* icon) override;
  void Show(int showCmd) override;
  bool IsVisible() const override;
  void SetWindowState(TWindowState state) override;
  void SetStayOnTop(bool stayOnTop) override;
  void BringToTop() override;
  void SetStyles(std::uint32_t style, std::uint32_t exStyle) override;
  void SetOwner(IWindowPeer* owner) override;
  void SetBorderless(bool borderless) override;
  int DeviceScale() const override;
  void SetLayeredPicture(std::shared_ptr<const TPixels> picture,
                         std::shared_ptr<const TPixels> picture2x,
                         std::uint8_t constantAlpha) override;
  void SetColorKey(bool enabled, TColor key) override;
  void Invalidate(const TRect& clientRect) override;
  void Update() override;
  void WhenPresented(std::function<void()> presented) override;
  void BeginMoveDrag(TPoint screen) override;
  void BeginResizeDrag(int hitTest, TPoint screen) override;
  void SetForeground() override;
  void SetActive() override;
  void SetCursor(TCursor cursor) override;
  void SetCapture(bool capture) override;
  void PlaceNativeChild(INativeChildPeer& child, const TRect& bounds, bool visible) override;
  void RemoveNativeChild(INativeChildPeer& child) override;
  std::uint64_t NativeId() const override;

 private:
  static LRESULT CALLBACK WindowProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam);
  LRESULT Handle(UINT msg, WPARAM wParam, LPARAM lParam);
  int Dpi() const;
  void ApplyFrameStyles();
  void ApplyExStyle(DWORD bits, bool on);

  // Input (Win32WindowPeerInput.cpp).
  bool HandleMouse(UINT msg, WPARAM wParam, LPARAM lParam);
  bool HandleSetCursor(LPARAM lParam);
  void AnswerMinMaxInfo(MINMAXINFO& info);
  TPoint ClientPoint(LPARAM lParam) const;

  // Painting and presentation (Win32WindowPeerPaint.cpp).
  void Paint();
  void UpdateLayered();
  void ReportPresentedSoon();
  void ReportPresented();

  IWindowPeerClient& client_;
  TWindowHandle window_;

  bool borderless_ = false;
  std::uint32_t style_ = 0;
  std::uint32_t exStyle_ = 0;
  TWindowState state_ = TWindowState::Normal;
  TIconHandle icon_;
  TCursor cursor_ = TCursor::Default;
  bool trackingLeave_ = false;

  std::shared_ptr<const TPixels> layered_;
  std::shared_ptr<const TPixels> layered2x_;
  std::uint8_t constantAlpha_ = 255;
  bool colorKeyed_ = false;

  // The client area as the form last painted it, at the device scale.
  TPixels backing_;

  bool presentedSinceShown_ = false;
  std::vector<std::function<void()>> presentedWaiters_;
};
