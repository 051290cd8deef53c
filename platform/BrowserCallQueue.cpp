#include "platform/BrowserCallQueue.h"

#include <utility>

#include "platform/Application.h"

void TBrowserCallQueue::Run(const std::function<void()>& call) {
  if (TakesCalls() && held_.empty()) {
    call();
    return;
  }
  held_.push_back(call);
}

void TBrowserCallQueue::SetReady() {
  ready_ = true;
  RunHeld();
}

void TBrowserCallQueue::DuringReport(const std::function<void()>& report) {
  ++reports_;
  try {
    report();
  } catch (...) {
    --reports_;
    throw;
  }
  --reports_;
  RunHeld();
}

// A held call may make the view report again; what that report's handlers
// call joins the end of the queue.
void TBrowserCallQueue::RunHeld() {
  if (!TakesCalls()) {
    return;
  }
  running_ = true;
  while (!held_.empty()) {
    std::function<void()> call = std::move(held_.front());
    held_.pop_front();
    RunGuarded(call);
  }
  running_ = false;
}
