#include "platform/Application.h"

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <stdexcept>

#include "platform/Debug.h"
#include "platform/Form.h"
#include "platform/Picture.h"

// One function handed to the GUI thread, held by shared_ptr so that it lives until both the queue
// and a waiting caller have let go. For a waited call, Error is set before Done.
struct TApplication::SyncCall {
  std::function<void()> Fn;
  // A queued call: nobody waits for it.
  bool Queued = false;
  std::exception_ptr Error;
  bool Done = false;
  std::condition_variable DoneChanged;
};

TApplication& Application() {
  // Never destroyed: a worker thread that still runs when the process ends
  // may post to it while static objects are being torn down.
  static TApplication* const application = std::make_unique<TApplication>().release();
  return *application;
}

void RunGuarded(const std::function<void()>& handler) {
  try {
    handler();
  } catch (...) {
    // Ends here; see the declaration.
    dbgln_if(DebugArea::App, "a handler failed: ", CurrentExceptionText());
  }
}

TApplication::TApplication() : icon_(std::make_unique<TPicture>()) {}

TApplication::~TApplication() = default;

void TApplication::InstallBackend(std::unique_ptr<IBackend> backend) {
  backend_ = std::move(backend);
  guiThread_ = std::this_thread::get_id();
  backend_->SetWakeHandler([this] { ProcessMessages(); });
}

IBackend& TApplication::Backend() {
  if (!backend_) {
    throw std::logic_error("no backend installed");
  }
  return *backend_;
}

bool TApplication::OnGuiThread() const {
  return std::this_thread::get_id() == guiThread_;
}

void TApplication::Initialize() {
  terminated_ = false;
  // Keeps the thread that InstallBackend recorded; the current thread is taken only when there is
  // none yet.
  if (guiThread_ == std::thread::id{}) {
    guiThread_ = std::this_thread::get_id();
  }
}

TPicture& TApplication::Icon() {
  return *icon_;
}

void TApplication::Terminate() {
  terminated_ = true;
  if (running_ && backend_) {
    backend_->QuitLoop();
  }
}

int TApplication::MessageBox(const std::string& text, const std::string& caption, unsigned flags) {
  TForm* over = activeForm_ != nullptr ? activeForm_ : mainForm_;
  TMessageBoxRequest request{text, caption, flags, over != nullptr ? over->Peer() : nullptr,
                             icon_->HasGraphic() ? icon_->Graphic()->Pixels() : nullptr};
  return Backend().ShowMessageBox(request);
}

void TApplication::PostMessage(THandle handle, unsigned msg, std::uintptr_t wParam,
                               std::intptr_t lParam) {
  {
    std::lock_guard lock(queueMutex_);
    queue_.push_back({handle, msg, wParam, lParam});
  }
  Wake();
}

std::intptr_t TApplication::SendMessage(THandle handle, unsigned msg, std::uintptr_t wParam,
                                        std::intptr_t lParam) {
  std::intptr_t result = 0;
  // Captures locals by reference, which works because both branches below finish the call before
  // SendMessage returns. An unknown handle leaves the result 0.
  auto deliver = [&] {
    IMessageTarget* target = FindTarget(handle);
    if (target == nullptr) {
      return;
    }
    TMessage message{msg, wParam, lParam, 0};
    target->WndProc(message);
    result = message.Result;
  };
  if (OnGuiThread()) {
    deliver();
  } else {
    Synchronize(deliver);
  }
  return result;
}

void TApplication::Synchronize(std::function<void()> fn) {
  // Waiting on the GUI thread would block the very thread that has to run the call, so it runs at
  // once. Other callers must not hold a lock that fn needs.
  if (OnGuiThread()) {
    fn();
    return;
  }
  auto call = std::make_shared<SyncCall>();
  call->Fn = std::move(fn);
  EnqueueCall(call);
  std::unique_lock lock(queueMutex_);
  call->DoneChanged.wait(lock, [&] { return call->Done; });
  if (call->Error) {
    std::rethrow_exception(call->Error);
  }
}

void TApplication::Queue(std::function<void()> fn) {
  auto call = std::make_shared<SyncCall>();
  call->Fn = std::move(fn);
  call->Queued = true;
  EnqueueCall(std::move(call));
}

void TApplication::EnqueueCall(std::shared_ptr<SyncCall> call) {
  {
    std::lock_guard lock(queueMutex_);
    syncCalls_.push_back(std::move(call));
  }
  Wake();
}

void TApplication::DropQueuedCalls() {
  std::lock_guard lock(queueMutex_);
  // Waited calls stay: removing one would leave its thread blocked in Synchronize.
  std::erase_if(syncCalls_, [](const auto& call) { return call->Queued; });
}

void TApplication::Wake() {
  if (backend_) {
    backend_->Wake();
  }
}

void TApplication::RunSyncCalls() {
  for (;;) {
    std::shared_ptr<SyncCall> call;
    {
      std::lock_guard lock(queueMutex_);
      if (syncCalls_.empty()) {
        return;
      }
      // The call is taken out under the lock but runs without it, so it may post or queue more
      // work itself.
      call = syncCalls_.front();
      syncCalls_.pop_front();
    }
    if (call->Queued) {
      // After Terminate a queued call is discarded, while a waited one still runs because a thread
      // depends on its end.
      if (!terminated_) {
        RunGuarded(call->Fn);
      }
      continue;
    }
    try {
      call->Fn();
    } catch (...) {
      call->Error = std::current_exception();
    }
    // Setting Done under the mutex closes the gap between the waiter's test and its sleep, in
    // which a notification would be lost.
    std::lock_guard lock(queueMutex_);
    call->Done = true;
    call->DoneChanged.notify_all();
  }
}

void TApplication::ProcessMessages() {
  RunSyncCalls();
  // Messages posted while these run wait for the next round, so a handler
  // that posts to itself cannot starve the loop.
  std::deque<TMsg> batch;
  {
    std::lock_guard lock(queueMutex_);
    batch.swap(queue_);
  }
  for (TMsg& msg : batch) {
    RunGuarded([&] { DispatchQueued(msg); });
    RunSyncCalls();
  }
  FreeReleasedForms();
}

bool TApplication::RunHooks(TMsg& msg) {
  bool handled = false;
  if (OnMessage) {
    OnMessage(msg, handled);
  }
  // A hook may go away while the hooks run (its form is freed).
  std::vector<TApplicationEvents*> hooks = hooks_;
  for (TApplicationEvents* hook : hooks) {
    if (handled) {
      break;
    }
    bool stillThere = std::find(hooks_.begin(), hooks_.end(), hook) != hooks_.end();
    if (stillThere && hook->OnMessage) {
      hook->OnMessage(msg, handled);
    }
  }
  return handled;
}

bool TApplication::RunMessageHooks(TMsg& msg) {
  // Key state is updated before the hooks, so a hook that asks GetKeyState sees this key press.
  // DispatchQueued goes straight to RunHooks, so posted key messages do not change the state.
  if (msg.Message == Msg::KeyDown || msg.Message == Msg::SysKeyDown) {
    keysDown_.insert(msg.WParam);
  } else if (msg.Message == Msg::KeyUp || msg.Message == Msg::SysKeyUp) {
    keysDown_.erase(msg.WParam);
  }
  return RunHooks(msg);
}

std::int16_t TApplication::GetKeyState(std::uintptr_t vk) const {
  return keysDown_.contains(vk) ? static_cast<std::int16_t>(0x8000) : 0;
}

void TApplication::DispatchQueued(TMsg msg) {
  if (msg.Message == Msg::Timer) {
    auto it = timers_.find({msg.Handle, msg.WParam});
    if (it != timers_.end()) {
      // Cleared before the hooks and the target run, so the timer can post its next message even
      // when a hook consumes this one.
      it->second.Pending = false;
    }
  }
  if (RunHooks(msg)) {
    return;
  }
  // Looked up after the hooks, since a hook may have removed the target or changed the handle; a
  // message without a target is dropped.
  IMessageTarget* target = FindTarget(msg.Handle);
  if (target == nullptr) {
    return;
  }
  TMessage message{msg.Message, msg.WParam, msg.LParam, 0};
  target->WndProc(message);
}

void TApplication::SetTimer(THandle handle, std::uintptr_t id, unsigned intervalMs) {
  KillTimer(handle, id);
  TTimerId backendId =
      Backend().StartTimer(intervalMs, true, [this, handle, id] { TimerTicked(handle, id); });
  timers_[{handle, id}] = TimerEntry{backendId, false};
}

void TApplication::KillTimer(THandle handle, std::uintptr_t id) {
  auto it = timers_.find({handle, id});
  if (it == timers_.end()) {
    return;
  }
  Backend().StopTimer(it->second.BackendId);
  timers_.erase(it);
  // A WM_TIMER of this timer that is still queued is dropped, as the system does.
  std::lock_guard lock(queueMutex_);
  std::erase_if(queue_, [&](const TMsg& m) {
    return m.Handle == handle && m.Message == Msg::Timer && m.WParam == id;
  });
}

bool TApplication::HasTimer(THandle handle, std::uintptr_t id) const {
  return timers_.contains({handle, id});
}

void TApplication::TimerTicked(THandle handle, std::uintptr_t id) {
  auto it = timers_.find({handle, id});
  // At most one message per timer waits: three ticks before the first is dispatched post one
  // WM_TIMER, and the other two are lost.
  if (it == timers_.end() || it->second.Pending) {
    return;
  }
  it->second.Pending = true;
  PostMessage(handle, Msg::Timer, id, 0);
}

THandle TApplication::RegisterTarget(IMessageTarget& target) {
  // Handles count upwards and are not given out again, so a late message for a removed target
  // cannot reach another one. The map holds a plain pointer; the target must unregister before it
  // dies.
  nextHandle_ += 4;
  targets_[nextHandle_] = &target;
  return nextHandle_;
}

void TApplication::UnregisterTarget(THandle handle) {
  targets_.erase(handle);
  parents_.erase(handle);
  for (auto it = timers_.begin(); it != timers_.end();) {
    if (it->first.first == handle) {
      if (backend_) {
        backend_->StopTimer(it->second.BackendId);
      }
      it = timers_.erase(it);
    } else {
      ++it;
    }
  }
}

IMessageTarget* TApplication::FindTarget(THandle handle) const {
  auto it = targets_.find(handle);
  return it == targets_.end() ? nullptr : it->second;
}

void TApplication::SetParentHandle(THandle child, THandle parent) {
  if (parent == 0) {
    parents_.erase(child);
  } else {
    parents_[child] = parent;
  }
}

bool TApplication::IsChild(THandle parent, THandle child) const {
  // Climbs from child to its ancestors: with 12 below 8 and 8 below 4, IsChild(4, 12) meets 8,
  // then 4, and is true.
  for (auto it = parents_.find(child); it != parents_.end(); it = parents_.find(it->second)) {
    if (it->second == parent) {
      return true;
    }
  }
  return false;
}

TRect TApplication::ScreenRect() const {
  return backend_ ? backend_->ScreenRect() : TRect{};
}

TRect TApplication::WorkArea() const {
  return backend_ ? backend_->WorkArea() : TRect{};
}

// The part of the screen that the work area leaves out: a band along one edge.
TRect TApplication::TaskbarRect() const {
  TRect screen = ScreenRect();
  TRect work = WorkArea();
  // A 1920 x 1080 screen at 0, 0 whose work area ends at 1040 gives the band 0, 1040 to 1920,
  // 1080. The first edge that differs wins; equal rectangles give an empty one.
  if (work.Bottom < screen.Bottom) {
    return {screen.Left, work.Bottom, screen.Right, screen.Bottom};
  }
  if (work.Top > screen.Top) {
    return {screen.Left, screen.Top, screen.Right, work.Top};
  }
  if (work.Left > screen.Left) {
    return {screen.Left, screen.Top, work.Left, screen.Bottom};
  }
  if (work.Right < screen.Right) {
    return {work.Right, screen.Top, screen.Right, screen.Bottom};
  }
  return {};
}

TPoint TApplication::CursorPos() const {
  return backend_ ? backend_->CursorPos() : TPoint{};
}

TApplicationEvents::TApplicationEvents() {
  // The list does not own the hook; the destructor takes it out again.
  Application().hooks_.push_back(this);
}

TApplicationEvents::~TApplicationEvents() {
  std::erase(Application().hooks_, this);
}
