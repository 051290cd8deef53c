#include <condition_variable>
#include <memory>
#include <mutex>

#include "platform/Application.h"
#include "platform/Browser.h"
#include "platform/Debug.h"

namespace {

// The end of one clearing, which a worker waits for. It comes when the engine
// reports the clearing done, or when the engine drops the work unfinished.
class ClearingEnd {
 public:
  void Wait() {
    std::unique_lock lock(mutex_);
    ended_.wait(lock, [this] { return isOver_; });
  }
  void Signal() {
    std::lock_guard lock(mutex_);
    isOver_ = true;
    ended_.notify_all();
  }

 private:
  std::mutex mutex_;
  std::condition_variable ended_;
  bool isOver_ = false;
};

// Signals the end when the engine's callback runs, or else once its last copy
// is gone.
class ClearingWatch {
 public:
  explicit ClearingWatch(std::shared_ptr<ClearingEnd> end) : end_(std::move(end)) {}
  ~ClearingWatch() { Signal(); }
  void Signal() const {
    if (end_) {
      end_->Signal();
    }
  }
  ClearingWatch(const ClearingWatch&) = delete;
  ClearingWatch& operator=(const ClearingWatch&) = delete;

 private:
  std::shared_ptr<ClearingEnd> end_;
};

std::function<void()> WhenCleared(std::shared_ptr<ClearingEnd> end) {
  auto watch = std::make_shared<ClearingWatch>(std::move(end));
  return [watch] {
    dbgln_if(DebugArea::Browser, "the website data is cleared");
    watch->Signal();
  };
}

}  // namespace

void TEmbeddedWB::SetDataFolder(const std::string& folder) {
  Factory().SetDataFolder(folder);
}

void TEmbeddedWB::ClearCache() {
  if (::Application().OnGuiThread()) {
    Factory().ClearWebsiteData(WhenCleared(nullptr));
    return;
  }
  auto end = std::make_shared<ClearingEnd>();
  ::Application().Synchronize([&] { Factory().ClearWebsiteData(WhenCleared(end)); });
  end->Wait();
}
