#pragma once

#include <deque>
#include <functional>

// The calls that a browser control makes on its view, held back while the view
// cannot take them: before it is ready, and while one of its reports runs (an
// engine is not called back from inside its own report). Held calls run in the
// order they were made, once the view is ready and the outermost report has
// returned.
class TBrowserCallQueue {
 public:
  explicit TBrowserCallQueue(bool ready) : ready_(ready) {}

  // Makes `call` now when the view takes calls, else keeps it. A call made now
  // fails to the caller; a held one that fails ends like a failing handler.
  void Run(const std::function<void()>& call);
  // The view has become ready.
  void SetReady();
  // Runs `report`, one of the view's reports to the control.
  void DuringReport(const std::function<void()>& report);

 private:
  bool TakesCalls() const { return ready_ && reports_ == 0 && !running_; }
  void RunHeld();

  bool ready_;
  int reports_ = 0;
  bool running_ = false;
  std::deque<std::function<void()>> held_;
};
