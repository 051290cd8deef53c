#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/Backend.h"
#include "tests/support/headless/HeadlessWindow.h"

// The backend for tests: no display, a manual clock, windows in memory,
// message boxes and popup menus that record their calls and give scripted
// answers.
class HeadlessBackend : public IBackend {
 public:
  HeadlessBackend();
  ~HeadlessBackend() override;

  // IBackend
  void RunLoop() override;
  void QuitLoop() override;
  void SetWakeHandler(std::function<void()> handler) override;
  void Wake() override;
  TTimerId StartTimer(unsigned intervalMs, bool periodic, std::function<void()> onTick) override;
  void StopTimer(TTimerId id) override;
  int ShowMessageBox(const TMessageBoxRequest& request) override;
  void PopupMenu(const std::vector<TMenuEntry>& entries, TPoint screen,
                 std::function<void(int)> onChosen) override;
  TRect ScreenRect() const override { return screen_; }
  TRect WorkArea() const override { return workArea_; }
  TPoint CursorPos() const override { return cursor_; }
  std::unique_ptr<IWindowPeer> CreateWindowPeer(IWindowPeerClient& client) override;
  INativeChildFactory& NativeChildFactory() override { return *childFactory_; }

  // The clock: Advance moves it, firing due timers in order and processing
  // what they post.
  std::uint64_t Now() const { return now_; }
  void Advance(std::uint64_t ms);
  std::size_t ActiveTimers() const { return timers_.size(); }
  // Runs the wake handler if a wake is pending, until none is.
  void Pump();
  // Pumps as wakes come in from other threads until `done` holds or
  // `timeoutMs` of real time has passed; returns `done()`.
  bool PumpUntil(const std::function<bool()>& done, int timeoutMs = 5000);

  // Message boxes: every request, and answers given in order (IdOk when none
  // is scripted).
  const std::vector<TMessageBoxRequest>& MessageBoxes() const { return messageBoxes_; }
  void ScriptMessageBoxAnswer(int answer) { messageBoxAnswers_.push_back(answer); }

  struct MenuCall {
    std::vector<TMenuEntry> Entries;
    TPoint Screen;
  };
  // Popup menus: every call; the last one waits for ChooseMenuEntry.
  const std::vector<MenuCall>& MenuCalls() const { return menuCalls_; }
  // Chooses entry `index` of the open menu, or closes it with -1.
  void ChooseMenuEntry(int index);

  void SetScreen(const TRect& screen, const TRect& workArea);
  // The display's device scale, for every window (1 unless set).
  void SetDeviceScale(int scale) { deviceScale_ = scale; }
  int DeviceScale() const { return deviceScale_; }
  void SetCursorPos(TPoint cursor) { cursor_ = cursor; }
  void SetNativeChildFactory(std::unique_ptr<INativeChildFactory> factory);

  // Windows in creation order; stacking order, bottom first.
  const std::vector<HeadlessWindow*>& Windows() const { return windows_; }
  const std::vector<HeadlessWindow*>& Stacking() const { return stacking_; }
  HeadlessWindow* ActiveWindow() const { return active_; }

  // For windows.
  bool IsWindow(const HeadlessWindow* window) const;
  void WindowGone(HeadlessWindow& window);
  void Raise(HeadlessWindow& window);
  void Activate(HeadlessWindow* window);

 private:
  void RunWakeHandler();

  struct Timer {
    std::uint64_t Due = 0;
    unsigned Interval = 0;
    bool Periodic = false;
    std::function<void()> OnTick;
  };

  std::function<void()> wakeHandler_;
  std::mutex wakeMutex_;
  std::condition_variable wakeChanged_;
  bool wakePending_ = false;
  bool quit_ = false;

  std::uint64_t now_ = 0;
  TTimerId nextTimer_ = 0;
  std::map<TTimerId, Timer> timers_;

  std::vector<TMessageBoxRequest> messageBoxes_;
  std::deque<int> messageBoxAnswers_;
  std::vector<MenuCall> menuCalls_;
  std::function<void(int)> openMenu_;

  TRect screen_{0, 0, 1366, 768};
  TRect workArea_{0, 0, 1366, 728};
  int deviceScale_ = 1;
  TPoint cursor_;
  std::unique_ptr<INativeChildFactory> childFactory_;

  std::uint64_t nextWindowId_ = 0x400000;
  std::vector<HeadlessWindow*> windows_;
  std::vector<HeadlessWindow*> stacking_;
  HeadlessWindow* active_ = nullptr;
};
