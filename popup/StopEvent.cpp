/*
 * A flag under a mutex, with a condition variable to announce it, carries the signal between
 * threads.
 */
#include "popup/StopEvent.h"

void TStopEvent::Set() {
  std::lock_guard lock(FMutex);
  FSet = true;
  FSetChanged.notify_one();
}

bool TStopEvent::WaitFor(std::chrono::milliseconds timeout) {
  std::unique_lock lock(FMutex);
  const bool set = FSetChanged.wait_for(lock, timeout, [this] { return FSet; });
  FSet = false;
  return set;
}
