#pragma once

#include <gtk/gtk.h>

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "platform/Backend.h"
#include "platform/cairo/Surface.h"
#include "platform/gtk/GtkHandles.h"
#include "platform/gtk/GtkKeys.h"

// A form's native window: a GtkWindow whose only child is a GtkLayout. The
// form's own controls are painted by the portable layer into a backing image
// of the client area; native children (web views) sit in the layout above it.
class TGtkWindowPeer : public IWindowPeer {
 public:
  explicit TGtkWindowPeer(IWindowPeerClient& client);
  ~TGtkWindowPeer() override;
  TGtkWindowPeer(const TGtkWindowPeer&) = delete;
  TGtkWindowPeer& operator=(const TGtkWindowPeer&) = delete;

  GtkWindow* Window() const { return GTK_WINDOW(window_.get()); }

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
  int DeviceScale() const override { return Scale(); }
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
  struct ChildPlace {
    GtkWidget* Widget = nullptr;
    TRect Bounds;
    bool Visible = false;
  };

  void ConnectSignals();
  void UseVisual(bool withAlpha);
  void UpdateTaskbarHint();
  void Present();
  void ShowWithoutActivating();
  void AwaitWindowManager();

  // Painting and shapes.
  static gboolean OnDraw(GtkWidget* widget, cairo_t* cr, gpointer self);
  void EnsureBacking();
  void PaintInvalid();
  void ApplyShape();
  CairoRegionPtr VisibleRegion();
  int Scale() const;
  static void OnScaleChanged(GObject* object, GParamSpec* spec, gpointer self);

  // Presentation reports.
  bool Presented() const;
  void ReportPresentedSoon();
  static gboolean OnReportPresented(gpointer self);

  // Window-manager reports.
  static gboolean OnConfigure(GtkWidget* widget, GdkEventConfigure* event, gpointer self);
  static gboolean OnWindowState(GtkWidget* widget, GdkEventWindowState* event, gpointer self);
  static gboolean OnDelete(GtkWidget* widget, GdkEvent* event, gpointer self);
  static void OnActiveChanged(GObject* object, GParamSpec* spec, gpointer self);
  void ReadGeometry();

  // Input.
  static gboolean OnButtonPress(GtkWidget* widget, GdkEventButton* event, gpointer self);
  static gboolean OnButtonRelease(GtkWidget* widget, GdkEventButton* event, gpointer self);
  static gboolean OnMotion(GtkWidget* widget, GdkEventMotion* event, gpointer self);
  static gboolean OnLeave(GtkWidget* widget, GdkEventCrossing* event, gpointer self);
  static gboolean OnKey(GtkWidget* widget, GdkEventKey* event, gpointer self);
  bool OnOwnSurface(const GdkEvent* event) const;
  bool IsDoubleClick(const GdkEventButton& event) const;
  THandle KeyTarget() const;

  IWindowPeerClient& client_;
  GObjectPtr<GtkWidget> window_;
  GtkWidget* layout_ = nullptr;  // owned by window_

  TRect bounds_;  // outer, on the screen
  TPoint clientOrigin_;
  TSize clientSize_;
  TSize frame_;  // outer size minus client size
  bool borderless_ = false;
  std::uint32_t exStyle_ = 0;
  bool owned_ = false;
  TWindowState state_ = TWindowState::Normal;

  // The layered pictures, and surfaces over them while they are shown.
  std::shared_ptr<const TPixels> layeredPixels_;
  std::shared_ptr<const TPixels> layered2xPixels_;
  TSurfacePtr layered_;
  TSurfacePtr layered2x_;
  std::uint8_t constantAlpha_ = 255;
  bool colorKeyed_ = false;
  TColor colorKey_ = 0;
  TSurfacePtr backing_;
  CairoRegionPtr invalid_;
  CairoRegionPtr shape_;  // in device pixels, as last given to the X window
  std::map<INativeChildPeer*, ChildPlace> children_;

  bool drawnSinceShown_ = false;
  std::vector<std::function<void()>> presentedWaiters_;
  GSourceHandle presentedSource_;
  // Expires when the peer goes, for callbacks that may free it.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);

  TKeyTranslator keys_;
};

// The picture of a window icon for GTK.
GObjectPtr<GdkPixbuf> IconPixbuf(const TPixels& icon);
