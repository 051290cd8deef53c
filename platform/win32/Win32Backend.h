#pragma once

#include "platform/win32/WinApi.h"

#include <atomic>
#include <functional>
#include <map>
#include <memory>

#include "platform/Backend.h"
#include "platform/win32/Win32GuiHandles.h"

// The Win32 backend: the launcher's windows on the thread that constructs
// it, which becomes the GUI thread. Timers and wake-ups go to a message-only
// window of its own; the loop offers key messages to the form of their
// window before they are translated and dispatched.
class TWin32Backend : public IBackend {
 public:
  // `children` makes the native children (the browser control, the tray); a
  // backend without one can place no native child.
  explicit TWin32Backend(std::unique_ptr<INativeChildFactory> children = nullptr);
  ~TWin32Backend() override;
  TWin32Backend(const TWin32Backend&) = delete;
  TWin32Backend& operator=(const TWin32Backend&) = delete;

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
    bool Periodic = false;
    std::function<void()> OnTick;
  };
  static LRESULT CALLBACK LoopWindowProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam);
  void TimerTicked(TTimerId id);
  void Dispatch(const MSG& message);

  std::unique_ptr<INativeChildFactory> children_;
  TWindowHandle loopWindow_;
  std::function<void()> wakeHandler_;
  // One wake message in the queue at a time.
  std::atomic<bool> wakePosted_{false};
  std::map<TTimerId, Timer> timers_;
  // Timer ids of the loop window: never 0, which SetTimer would refuse.
  TTimerId nextTimerId_ = 1;
};
