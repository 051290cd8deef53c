/*
 * Keeps one application timer in step with the interval and the enabled state. A change to either
 * goes through Restart, which kills the old timer before it sets another.
 */
#include "platform/Timer.h"

namespace {
constexpr std::uintptr_t kTimerId = 1;
}

TTimer::TTimer() : handle_(Application().RegisterTarget(*this)) {
  Restart();
}

TTimer::~TTimer() {
  Application().UnregisterTarget(handle_);
}

void TTimer::SetInterval(unsigned intervalMs) {
  if (intervalMs == interval_) {
    return;
  }
  interval_ = intervalMs;
  Restart();
}

void TTimer::SetEnabled(bool enabled) {
  if (enabled == enabled_) {
    return;
  }
  enabled_ = enabled;
  Restart();
}

void TTimer::Restart() {
  Application().KillTimer(handle_, kTimerId);
  // An interval of 0 leaves the timer stopped even while enabled.
  if (enabled_ && interval_ > 0) {
    Application().SetTimer(handle_, kTimerId, interval_);
  }
}

void TTimer::WndProc(TMessage& message) {
  if (message.Msg == Msg::Timer && OnTimer) {
    OnTimer(this);
  }
}
