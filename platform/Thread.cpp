#include "platform/Thread.h"

#include <thread>
#include <typeinfo>

#include "platform/Application.h"
#include "platform/Debug.h"

TThread::~TThread() = default;

void TThread::Start(std::shared_ptr<TThread> thread) {
  TThread& self = *thread;
  self.self_ = std::move(thread);
  // Detached: the object may be destroyed on its own thread when it frees
  // itself, and a thread still running when the process ends ends with it.
  std::thread([&self] { self.Body(); }).detach();
}

void TThread::Body() {
  try {
    Execute();
  } catch (...) {
    // A failing thread body ends the thread; only the log tells.
    dbgln_if(DebugArea::App, "worker thread ", typeid(*this).name(),
             " failed: ", CurrentExceptionText());
  }
  std::shared_ptr<TThread> keepUntilDone;
  {
    std::lock_guard lock(mutex_);
    finished_ = true;
    if (freeOnTerminate_) {
      keepUntilDone = std::move(self_);
    }
    finishedChanged_.notify_all();
  }
}

bool TThread::FreeOnTerminate() const {
  std::lock_guard lock(mutex_);
  return freeOnTerminate_;
}

void TThread::SetFreeOnTerminate(bool value) {
  std::shared_ptr<TThread> release;
  std::lock_guard lock(mutex_);
  freeOnTerminate_ = value;
  if (value && finished_) {
    release = std::move(self_);
  }
}

bool TThread::Finished() const {
  std::lock_guard lock(mutex_);
  return finished_;
}

void TThread::WaitFor() {
  std::unique_lock lock(mutex_);
  finishedChanged_.wait(lock, [this] { return finished_; });
}

void TThread::Synchronize(std::function<void()> fn) {
  Application().Synchronize(std::move(fn));
}

void TThread::Queue(std::function<void()> fn) {
  Application().Queue(std::move(fn));
}
