#pragma once

#include <glib.h>

#include <map>
#include <memory>

#include "platform/Backend.h"
#include "platform/gtk/GtkHandles.h"
#include "platform/gtk/GtkWakeSource.h"

// The real backend: GTK 3 on X11. Construct it on the thread that becomes the
// GUI thread; it opens the X display named by DISPLAY (XWayland in a Wayland
// session) and throws TNoX11Display without one.
class TGtkBackend : public IBackend {
 public:
  // `children` makes the native children (the web view's factory); a backend
  // without one can place no native child.
  explicit TGtkBackend(std::unique_ptr<INativeChildFactory> children = nullptr);
  ~TGtkBackend() override;

  void RunLoop() override;
  void QuitLoop() override;
  void SetWakeHandler(std::function<void()> handler) override;
  void Wake() override;

  TTimerId StartTimer(unsigned intervalMs, bool periodic, std::function<void()> onTick) override;
  void StopTimer(TTimerId id) override;

  int ShowMessageBox(const TMessageBoxRequest& request) override;
  void PopupMenu(const std::vector<TMenuEntry>& entries, TPoint screen,
                 std::function<void(int)> onChosen) override;

  TRect ScreenRect() const override;
  TRect WorkArea() const override;
  TPoint CursorPos() const override;

  std::unique_ptr<IWindowPeer> CreateWindowPeer(IWindowPeerClient& client) override;
  INativeChildFactory& NativeChildFactory() override { return *children_; }

 private:
  struct Timer {
    TGtkBackend* Backend = nullptr;
    TTimerId Id = 0;
    bool Periodic = false;
    std::function<void()> OnTick;
    GSourceHandle Source;
  };
  static gboolean TimerTicked(gpointer data);

  std::unique_ptr<INativeChildFactory> children_;
  GMainLoop* loop_ = nullptr;
  std::function<void()> wakeHandler_;
  TGtkWakeSource wake_{[this] {
    if (wakeHandler_) {
      wakeHandler_();
    }
  }};
  std::map<TTimerId, std::unique_ptr<Timer>> timers_;
  TTimerId nextTimerId_ = 1;
};
