/*
 * Drives an application without a display: time, windows, message boxes and menus are plain data
 * that tests move by hand. Wake() marks work as pending, and RunLoop() or Pump() takes the mark
 * and runs one turn: the wake handler, then the windows' presentation reports. The mutex guards
 * just the wake and quit flags, so Wake() and QuitLoop() may come from other threads, while the
 * rest belongs to the thread that pumps.
 */
#include "tests/support/headless/HeadlessBackend.h"

#include <algorithm>
#include <chrono>

#include "platform/Messages.h"

HeadlessBackend::HeadlessBackend() : childFactory_(std::make_unique<INativeChildFactory>()) {}

HeadlessBackend::~HeadlessBackend() = default;

void HeadlessBackend::RunLoop() {
  std::unique_lock lock(wakeMutex_);
  // Cleared on entry, so a quit asked for before the loop starts has no effect.
  quit_ = false;
  while (!quit_) {
    wakeChanged_.wait(lock, [this] { return wakePending_ || quit_; });
    if (wakePending_) {
      // Cleared before the handler runs, so a wake raised meanwhile gives another turn; several
      // wakes before one turn count as one. The lock is then dropped because the handler may call
      // Wake() or QuitLoop(), which take it.
      wakePending_ = false;
      lock.unlock();
      RunWakeHandler();
      lock.lock();
    }
  }
}

void HeadlessBackend::QuitLoop() {
  std::lock_guard lock(wakeMutex_);
  quit_ = true;
  wakeChanged_.notify_all();
}

void HeadlessBackend::SetWakeHandler(std::function<void()> handler) {
  wakeHandler_ = std::move(handler);
}

void HeadlessBackend::Wake() {
  std::lock_guard lock(wakeMutex_);
  wakePending_ = true;
  wakeChanged_.notify_all();
}

void HeadlessBackend::Pump() {
  for (;;) {
    {
      std::lock_guard lock(wakeMutex_);
      if (!wakePending_) {
        return;
      }
      wakePending_ = false;
    }
    RunWakeHandler();
  }
}

// One turn of the loop: queued messages, then what the windows report.
void HeadlessBackend::RunWakeHandler() {
  if (wakeHandler_) {
    wakeHandler_();
  }
  // Walks a copy, since a report may create or destroy windows; the check skips those gone since
  // the copy was made.
  for (HeadlessWindow* window : std::vector(windows_)) {
    if (IsWindow(window)) {
      window->ReportPresented();
    }
  }
}

bool HeadlessBackend::PumpUntil(const std::function<bool()>& done, int timeoutMs) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (!done()) {
    if (std::chrono::steady_clock::now() >= deadline) {
      return false;
    }
    {
      // Short waits: `done` may turn true on another thread without a wake.
      std::unique_lock lock(wakeMutex_);
      wakeChanged_.wait_for(lock, std::chrono::milliseconds(5), [this] { return wakePending_; });
    }
    Pump();
  }
  return true;
}

TTimerId HeadlessBackend::StartTimer(unsigned intervalMs, bool periodic,
                                     std::function<void()> onTick) {
  timers_[++nextTimer_] = Timer{now_ + intervalMs, intervalMs, periodic, std::move(onTick)};
  return nextTimer_;
}

void HeadlessBackend::StopTimer(TTimerId id) {
  timers_.erase(id);
}

void HeadlessBackend::Advance(std::uint64_t ms) {
  std::uint64_t end = now_ + ms;
  for (;;) {
    // Picks the earliest due timer, ties going to the one started first. From time 0, Advance(250)
    // with a periodic 100 ms timer ticks at 100 and 200, then leaves the clock at 250 and the next
    // tick due at 300.
    auto next = std::min_element(timers_.begin(), timers_.end(), [](const auto& a, const auto& b) {
      return a.second.Due < b.second.Due || (a.second.Due == b.second.Due && a.first < b.first);
    });
    if (next == timers_.end() || next->second.Due > end) {
      break;
    }
    now_ = next->second.Due;
    // Copied because the tick may stop its own timer, which destroys the stored function.
    std::function<void()> tick = next->second.OnTick;
    if (next->second.Periodic) {
      // A zero interval would fire forever within one advance.
      next->second.Due += std::max(1u, next->second.Interval);
    } else {
      timers_.erase(next);
    }
    tick();
    Pump();
  }
  now_ = end;
  Pump();
}

int HeadlessBackend::ShowMessageBox(const TMessageBoxRequest& request) {
  messageBoxes_.push_back(request);
  if (messageBoxAnswers_.empty()) {
    return MsgBox::IdOk;
  }
  int answer = messageBoxAnswers_.front();
  messageBoxAnswers_.pop_front();
  return answer;
}

void HeadlessBackend::PopupMenu(const std::vector<TMenuEntry>& entries, TPoint screen,
                                std::function<void(int)> onChosen) {
  if (openMenu_) {
    std::function<void(int)> previous = std::move(openMenu_);
    previous(-1);
  }
  menuCalls_.push_back({entries, screen});
  openMenu_ = std::move(onChosen);
}

void HeadlessBackend::ChooseMenuEntry(int index) {
  if (!openMenu_) {
    return;
  }
  std::function<void(int)> chosen = std::move(openMenu_);
  // Emptied before the call, so a menu opened by the handler is kept and the old one is not closed
  // a second time.
  openMenu_ = nullptr;
  chosen(index);
}

void HeadlessBackend::SetScreen(const TRect& screen, const TRect& workArea) {
  screen_ = screen;
  workArea_ = workArea;
}

void HeadlessBackend::SetNativeChildFactory(std::unique_ptr<INativeChildFactory> factory) {
  childFactory_ = std::move(factory);
}

std::unique_ptr<IWindowPeer> HeadlessBackend::CreateWindowPeer(IWindowPeerClient& client) {
  auto window = std::make_unique<HeadlessWindow>(*this, client, ++nextWindowId_);
  // The caller owns the window; these lists hold plain pointers, which the window's destructor
  // removes through WindowGone().
  windows_.push_back(window.get());
  stacking_.push_back(window.get());
  return window;
}

bool HeadlessBackend::IsWindow(const HeadlessWindow* window) const {
  return std::find(windows_.begin(), windows_.end(), window) != windows_.end();
}

void HeadlessBackend::WindowGone(HeadlessWindow& window) {
  std::erase(windows_, &window);
  std::erase(stacking_, &window);
  if (active_ == &window) {
    active_ = nullptr;
  }
}

void HeadlessBackend::Raise(HeadlessWindow& window) {
  std::erase(stacking_, &window);
  stacking_.push_back(&window);
}

void HeadlessBackend::Activate(HeadlessWindow* window) {
  if (window == active_) {
    return;
  }
  HeadlessWindow* previous = active_;
  // Updated before either report, so a handler that asks for ActiveWindow() sees the new one.
  active_ = window;
  if (previous != nullptr) {
    previous->SimulateActivated(false);
  }
  if (window != nullptr) {
    window->SimulateActivated(true);
  }
}
