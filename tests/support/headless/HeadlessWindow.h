#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/Backend.h"
#include "platform/Pixels.h"

class HeadlessBackend;

// A top-level window in memory. It records what the form asks of it, paints
// the form on portable pixels on request, and lets a test play the
// user and the window manager through the Simulate* calls.
class HeadlessWindow : public IWindowPeer {
 public:
  HeadlessWindow(HeadlessBackend& backend, IWindowPeerClient& client, std::uint64_t id);
  ~HeadlessWindow() override;

  // IWindowPeer
  void SetBounds(const TRect& bounds) override { bounds_ = bounds; }
  TRect Bounds() const override { return bounds_; }
  TPoint ClientOrigin() const override { return bounds_.TopLeft(); }
  TSize ClientSize() const override { return {bounds_.Width(), bounds_.Height()}; }
  void SetCaption(const std::string& caption) override { caption_ = caption; }
  void SetIcon(const TPixels* icon) override { hasIcon_ = icon != nullptr; }
  void Show(int showCmd) override;
  bool IsVisible() const override { return visible_; }
  void SetWindowState(TWindowState state) override { state_ = state; }
  void SetStayOnTop(bool stayOnTop) override { stayOnTop_ = stayOnTop; }
  void BringToTop() override;
  void SetStyles(std::uint32_t style, std::uint32_t exStyle) override;
  void SetOwner(IWindowPeer* owner) override { owner_ = owner; }
  void SetBorderless(bool borderless) override { borderless_ = borderless; }
  int DeviceScale() const override;
  void SetLayeredPicture(std::shared_ptr<const TPixels> picture,
                         std::shared_ptr<const TPixels> picture2x,
                         std::uint8_t constantAlpha) override;
  void SetColorKey(bool enabled, TColor key) override;
  void Invalidate(const TRect& clientRect) override;
  void Update() override { ++updates_; }
  // Reported from the loop (HeadlessBackend::Pump), as soon as nothing holds it.
  void WhenPresented(std::function<void()> presented) override;
  TRect GlassArea() const override { return glass_; }
  void BeginMoveDrag(TPoint screen) override;
  void BeginResizeDrag(int hitTest, TPoint screen) override;
  void SetForeground() override;
  void SetActive() override;
  void SetCursor(TCursor cursor) override { cursor_ = cursor; }
  void SetCapture(bool capture) override { capture_ = capture; }
  void PlaceNativeChild(INativeChildPeer& child, const TRect& bounds, bool visible) override;
  void RemoveNativeChild(INativeChildPeer& child) override { children_.erase(&child); }
  std::uint64_t NativeId() const override { return id_; }

  // What the form asked for.
  const std::string& Caption() const { return caption_; }
  bool HasIcon() const { return hasIcon_; }
  TWindowState State() const { return state_; }
  bool StayOnTop() const { return stayOnTop_; }
  std::uint32_t Style() const { return style_; }
  std::uint32_t ExStyle() const { return exStyle_; }
  // Has a taskbar entry: not a tool window, and either an application
  // window or not owned.
  bool InTaskbar() const;
  IWindowPeer* Owner() const { return owner_; }
  bool Borderless() const { return borderless_; }
  // The picture with the constant alpha applied.
  const TPixels* LayeredPicture() const { return layered_.get(); }
  // The picture at twice the resolution as given, without the constant alpha.
  const TPixels* LayeredPicture2x() const { return layered2x_.get(); }
  std::uint8_t LayeredAlpha() const { return layeredAlpha_; }
  bool ColorKeyEnabled() const { return colorKeyEnabled_; }
  TColor ColorKey() const { return colorKey_; }
  TCursor Cursor() const { return cursor_; }
  bool Capture() const { return capture_; }
  const std::vector<int>& ShowCalls() const { return showCalls_; }
  int ForegroundCalls() const { return foregroundCalls_; }
  int ActiveCalls() const { return activeCalls_; }
  int MoveDrags() const { return moveDrags_; }
  const std::vector<int>& ResizeDrags() const { return resizeDrags_; }
  bool NeedsPaint() const { return needsPaint_; }
  struct ChildPlacement {
    TRect Bounds;
    bool Visible = false;
  };
  const std::map<INativeChildPeer*, ChildPlacement>& NativeChildren() const { return children_; }

  // Holds presentation reports back, as a slow first frame would; releasing
  // lets the next pump report them.
  void HoldPresentation(bool hold);
  // Runs the waiting presentation reports unless they are held; the loop's part.
  void ReportPresented();

  // Makes a part of the client area composited glass, as a desktop with
  // glass frames would.
  void SetGlassArea(const TRect& area) { glass_ = area; }

  // Paints the client area now and returns it (owned by the window).
  const TPixels& Paint();
  // The colour of one painted client pixel, 0x00BBGGRR, and its alpha.
  TColor PixelAt(int x, int y);
  std::uint8_t AlphaAt(int x, int y);

  // The user and the window manager.
  void SimulateMouseDown(TMouseButton button, TPoint client, TShiftState shift = {});
  void SimulateMouseUp(TMouseButton button, TPoint client, TShiftState shift = {});
  void SimulateMouseMove(TPoint client, TShiftState shift = {});
  void SimulateDoubleClick(TMouseButton button, TPoint client, TShiftState shift = {});
  void SimulateMouseLeave();
  // Press and release at one point, with the moves a real pointer makes.
  void SimulateClick(TPoint client, TMouseButton button = TMouseButton::Left);
  bool SimulateKey(unsigned msg, std::uintptr_t key, std::intptr_t lParam = 0, THandle target = 0);
  void SimulateMoved(TPoint topLeft);
  void SimulateResized(TSize size);
  void SimulateStateChanged(TWindowState state);
  void SimulateActivated(bool active);
  void SimulateCloseRequest();

 private:
  HeadlessBackend& backend_;
  IWindowPeerClient& client_;
  std::uint64_t id_;
  TRect bounds_;
  std::string caption_;
  bool hasIcon_ = false;
  bool visible_ = false;
  TWindowState state_ = TWindowState::Normal;
  bool stayOnTop_ = false;
  std::uint32_t style_ = 0;
  std::uint32_t exStyle_ = 0;
  IWindowPeer* owner_ = nullptr;
  bool borderless_ = false;
  std::unique_ptr<TPixels> layered_;
  std::shared_ptr<const TPixels> layered2x_;
  std::uint8_t layeredAlpha_ = 255;
  bool colorKeyEnabled_ = false;
  TColor colorKey_ = 0;
  TCursor cursor_ = TCursor::Default;
  bool capture_ = false;
  std::vector<int> showCalls_;
  int foregroundCalls_ = 0;
  int activeCalls_ = 0;
  int moveDrags_ = 0;
  std::vector<int> resizeDrags_;
  int updates_ = 0;
  bool needsPaint_ = false;
  TPixels painted_;
  TRect glass_;
  std::map<INativeChildPeer*, ChildPlacement> children_;
  bool holdPresentation_ = false;
  std::vector<std::function<void()>> presentedWaiters_;
};
