#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>

// An auto-reset event: Set wakes one wait at once, from any thread; a Set
// with nobody waiting is kept for the next wait.
class TStopEvent {
 public:
  void Set();
  // True when the event was set (which resets it), false after `timeout`.
  bool WaitFor(std::chrono::milliseconds timeout);

 private:
  std::mutex FMutex;
  std::condition_variable FSetChanged;
  bool FSet = false;
};
