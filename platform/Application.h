#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/Backend.h"
#include "platform/Messages.h"
#include "platform/Types.h"

class TForm;
class TPicture;
class TApplicationEvents;

// Called for every message taken from the queue before it is processed;
// setting Handled to true ends its processing there.
using TMessageEvent = std::function<void(TMsg& Msg, bool& Handled)>;

// Anything that receives window messages by handle.
class IMessageTarget {
 public:
  virtual ~IMessageTarget() = default;
  virtual void WndProc(TMessage& message) = 0;
};

// The application object: backend, forms, message queue, timers, message
// boxes. Lives on the GUI thread; PostMessage, SendMessage and Synchronize
// may be called from any thread.
class TApplication {
 public:
  TApplication();
  ~TApplication();
  TApplication(const TApplication&) = delete;
  TApplication& operator=(const TApplication&) = delete;

  // Installs the backend once, on the thread that becomes the GUI thread.
  void InstallBackend(std::unique_ptr<IBackend> backend);
  bool HasBackend() const { return backend_ != nullptr; }
  IBackend& Backend();
  bool OnGuiThread() const;

  void Initialize();
  const std::string& Title() const { return title_; }
  void SetTitle(std::string title) { title_ = std::move(title); }
  // The start-up option that gives the taskbar button to the main window.
  // This host has no hidden application window, so the main window always
  // owns the button and the other forms are owned by it (they sit above it
  // and minimise with it) unless they ask for the desktop as their parent.
  bool MainFormOnTaskBar() const { return mainFormOnTaskBar_; }
  void SetMainFormOnTaskBar(bool value) { mainFormOnTaskBar_ = value; }
  // The application icon, used for windows and notification-area icons.
  TPicture& Icon();

  // Creates a form; the first form created this way becomes the main form.
  template <class T, class... Args>
  T& CreateForm(Args&&... args) {
    auto form = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *form;
    AdoptForm(std::move(form), true);
    return ref;
  }
  // Creates a form that never becomes the main form.
  template <class T, class... Args>
  T& NewForm(Args&&... args) {
    auto form = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *form;
    AdoptForm(std::move(form), false);
    return ref;
  }
  TForm* MainForm() const { return mainForm_; }
  // Destroys a form now. Not from within the form's own handlers: use
  // TForm::Release there.
  void FreeForm(TForm& form);
  bool OwnsForm(const TForm& form) const;
  std::vector<TForm*> Forms() const;
  TForm* ActiveForm() const { return activeForm_; }

  // Shows the main form and runs the message loop until Terminate(); returns
  // at once without a main form. The forms are destroyed when it returns.
  void Run();
  void Terminate();
  bool Terminated() const { return terminated_; }
  // Processes every queued message, synchronous call and release now.
  void ProcessMessages();

  // Shown over the active form, or else the main form; returns MsgBox::IdOk
  // or MsgBox::IdCancel.
  int MessageBox(const std::string& text, const std::string& caption, unsigned flags = MsgBox::Ok);

  void PostMessage(THandle handle, unsigned msg, std::uintptr_t wParam, std::intptr_t lParam);
  std::intptr_t SendMessage(THandle handle, unsigned msg, std::uintptr_t wParam,
                            std::intptr_t lParam);
  // Runs `fn` on the GUI thread and waits for it; an exception it throws is
  // thrown again in the caller.
  void Synchronize(std::function<void()> fn);
  // Runs `fn` on the GUI thread later; returns at once. Queued and synchronous
  // calls run in the order they were made, so a caller's synchronous call finds
  // its earlier queued ones done. A queued call never runs once the
  // application is told to terminate: the windows it was meant for may be
  // going. A failure it raises ends there.
  void Queue(std::function<void()> fn);

  // Timers keyed by (handle, id): starting an id again replaces it. Each
  // period posts Msg::Timer with wParam = id unless one is still queued.
  void SetTimer(THandle handle, std::uintptr_t id, unsigned intervalMs);
  void KillTimer(THandle handle, std::uintptr_t id);
  bool HasTimer(THandle handle, std::uintptr_t id) const;

  // The application's message hook; TApplicationEvents objects add more.
  TMessageEvent OnMessage;
  // Runs the hooks for a message that comes from the input devices (key
  // messages of a backend). Returns Handled.
  bool RunMessageHooks(TMsg& msg);
  // The state of a key as of the key messages taken so far: the high bit
  // (a negative value) while it is down. Keys count as up again when no form
  // of the application is active.
  std::int16_t GetKeyState(std::uintptr_t vk) const;

  // Message targets by handle. Handles are non-zero, stable and never reused
  // while the process runs, and they are multiples of 4, so that handle - 1
  // is never another target's handle.
  THandle RegisterTarget(IMessageTarget& target);
  void UnregisterTarget(THandle handle);
  IMessageTarget* FindTarget(THandle handle) const;
  // Whether `child` lies inside `parent` (a form and its native children).
  bool IsChild(THandle parent, THandle child) const;
  void SetParentHandle(THandle child, THandle parent);

  // The primary screen, its work area and the taskbar (screen minus work area).
  TRect ScreenRect() const;
  TRect WorkArea() const;
  TRect TaskbarRect() const;
  TPoint CursorPos() const;
  // Releases the mouse capture of whatever control holds it.
  void ReleaseCapture();

  // Destroys every form, drops queued messages, timers and hooks, and
  // removes the backend: the state before InstallBackend.
  void Finalize();

  // For the form layer.
  void FormActivated(TForm& form, bool active);
  void ReleaseFormLater(TForm& form);

 private:
  friend class TApplicationEvents;
  struct TimerEntry {
    TTimerId BackendId = 0;
    bool Pending = false;
  };
  struct SyncCall;

  void AdoptForm(std::unique_ptr<TForm> form, bool mayBecomeMain);
  void Wake();
  void DispatchQueued(TMsg msg);
  bool RunHooks(TMsg& msg);
  void EnqueueCall(std::shared_ptr<SyncCall> call);
  void RunSyncCalls();
  void DropQueuedCalls();
  void FreeReleasedForms();
  void TimerTicked(THandle handle, std::uintptr_t id);
  void DestroyForms();

  std::unique_ptr<IBackend> backend_;
  std::thread::id guiThread_;
  std::string title_;
  bool mainFormOnTaskBar_ = false;
  bool terminated_ = false;
  bool running_ = false;
  std::unique_ptr<TPicture> icon_;

  std::vector<std::unique_ptr<TForm>> forms_;
  std::vector<TForm*> released_;
  TForm* mainForm_ = nullptr;
  TForm* activeForm_ = nullptr;

  mutable std::mutex queueMutex_;
  std::deque<TMsg> queue_;
  // Synchronous and queued calls, in the order they were made.
  std::deque<std::shared_ptr<SyncCall>> syncCalls_;

  std::map<std::pair<THandle, std::uintptr_t>, TimerEntry> timers_;
  std::map<THandle, IMessageTarget*> targets_;
  std::map<THandle, THandle> parents_;
  THandle nextHandle_ = 0x10000;
  std::vector<TApplicationEvents*> hooks_;
  std::set<std::uintptr_t> keysDown_;
};

TApplication& Application();

// Runs an event handler from the message loop or the window system. A
// failure it raises ends there: nothing above the loop could handle it, and
// the user is shown no error that the windows do not show themselves.
void RunGuarded(const std::function<void()>& handler);

// A message hook that lives as long as the object: its OnMessage runs for
// every queued message, after the application's own OnMessage.
class TApplicationEvents {
 public:
  TApplicationEvents();
  ~TApplicationEvents();
  TApplicationEvents(const TApplicationEvents&) = delete;
  TApplicationEvents& operator=(const TApplicationEvents&) = delete;

  TMessageEvent OnMessage;
};
