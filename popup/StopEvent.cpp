#include "popup/StopEvent.h"

void TStopEvent::Set() {
  std::lock_guard lock(mutex_);
  set_ = true;
  setChanged_.notify_one();
}

bool TStopEvent::WaitFor(std::chrono::milliseconds timeout) {
  std::unique_lock lock(mutex_);
  const bool set = setChanged_.wait_for(lock, timeout, [this] { return set_; });
  set_ = false;
  return set;
}
