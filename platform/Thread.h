#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>

// A worker thread. Create<T>() constructs the object and starts Execute() on
// a new thread once construction is complete. The running thread holds the
// object; when Execute() returns with FreeOnTerminate set, or FreeOnTerminate
// is set after that, the thread lets go of it. Callers keep a weak_ptr, so a
// thread that has freed itself is seen as gone instead of dangling.
class TThread {
 public:
  template <class T, class... Args>
  static std::weak_ptr<T> Create(Args&&... args) {
    auto thread = std::make_shared<T>(std::forward<Args>(args)...);
    Start(thread);
    return thread;
  }

  virtual ~TThread();
  TThread(const TThread&) = delete;
  TThread& operator=(const TThread&) = delete;

  bool FreeOnTerminate() const;
  void SetFreeOnTerminate(bool value);
  // Asks Execute() to end; it polls Terminated().
  void Terminate() { terminated_ = true; }
  bool Terminated() const { return terminated_; }
  bool Finished() const;
  void WaitFor();

 protected:
  TThread() = default;
  virtual void Execute() = 0;
  // Runs `fn` on the GUI thread and waits for it.
  static void Synchronize(std::function<void()> fn);
  // Runs `fn` on the GUI thread later, without waiting (TApplication::Queue).
  static void Queue(std::function<void()> fn);

 private:
  static void Start(std::shared_ptr<TThread> thread);
  void Body();

  mutable std::mutex mutex_;
  std::condition_variable finishedChanged_;
  bool finished_ = false;
  bool freeOnTerminate_ = false;
  std::atomic<bool> terminated_ = false;
  std::shared_ptr<TThread> self_;
};
