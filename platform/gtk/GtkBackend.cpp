#include "platform/gtk/GtkBackend.h"

#include <gtk/gtk.h>

#include "platform/gtk/GtkMessageBox.h"
#include "platform/gtk/GtkPopupMenu.h"
#include "platform/gtk/GtkScreen.h"
#include "platform/gtk/GtkWindowPeer.h"
#include "platform/gtk/GtkX11Start.h"

namespace {

// The name and class of every window (WM_CLASS), whatever the program file is
// called: the installed desktop entries name it as their StartupWMClass, so
// that docks and task switchers group the windows under the launcher's entry.
constexpr const char* kWindowClass = "wgqb";

// A backend without native children still answers NativeChildFactory().
class TNoNativeChildren : public INativeChildFactory {};

}  // namespace

TGtkBackend::TGtkBackend(std::unique_ptr<INativeChildFactory> children)
    : children_(children ? std::move(children) : std::make_unique<TNoNativeChildren>()) {
  g_set_prgname(kWindowClass);
  StartGtkOnX11();
  gdk_set_program_class(kWindowClass);
}

TGtkBackend::~TGtkBackend() {
  timers_.clear();
}

void TGtkBackend::RunLoop() {
  GMainLoop* loop = g_main_loop_new(nullptr, FALSE);
  loop_ = loop;
  g_main_loop_run(loop);
  loop_ = nullptr;
  g_main_loop_unref(loop);
}

void TGtkBackend::QuitLoop() {
  if (loop_ != nullptr) {
    g_main_loop_quit(loop_);
  }
}

void TGtkBackend::SetWakeHandler(std::function<void()> handler) {
  wakeHandler_ = std::move(handler);
}

void TGtkBackend::Wake() {
  wake_.Wake();
}

TTimerId TGtkBackend::StartTimer(unsigned intervalMs, bool periodic, std::function<void()> onTick) {
  const TTimerId id = nextTimerId_++;
  auto timer = std::make_unique<Timer>();
  timer->Backend = this;
  timer->Id = id;
  timer->Periodic = periodic;
  timer->OnTick = std::move(onTick);
  timer->Source = GSourceHandle(g_timeout_add(intervalMs, TimerTicked, timer.get()));
  timers_[id] = std::move(timer);
  return id;
}

void TGtkBackend::StopTimer(TTimerId id) {
  timers_.erase(id);
}

gboolean TGtkBackend::TimerTicked(gpointer data) {
  auto* timer = static_cast<Timer*>(data);
  TGtkBackend* backend = timer->Backend;
  const TTimerId id = timer->Id;
  // The tick may stop this timer or start others: work on a copy.
  std::function<void()> onTick = timer->OnTick;
  if (!timer->Periodic) {
    timer->Source.Release();
    backend->timers_.erase(id);
    onTick();
    return G_SOURCE_REMOVE;
  }
  onTick();
  const auto it = backend->timers_.find(id);
  if (it == backend->timers_.end()) {
    return G_SOURCE_REMOVE;
  }
  return G_SOURCE_CONTINUE;
}

int TGtkBackend::ShowMessageBox(const TMessageBoxRequest& request) {
  return RunGtkMessageBox(request);
}

void TGtkBackend::PopupMenu(const std::vector<TMenuEntry>& entries, TPoint screen,
                            std::function<void(int)> onChosen) {
  PopupGtkMenu(entries, screen, std::move(onChosen));
}

TRect TGtkBackend::ScreenRect() const {
  return GtkScreenRect();
}

TRect TGtkBackend::WorkArea() const {
  return GtkWorkArea();
}

TPoint TGtkBackend::CursorPos() const {
  return GtkCursorPos();
}

std::unique_ptr<IWindowPeer> TGtkBackend::CreateWindowPeer(IWindowPeerClient& client) {
  return std::make_unique<TGtkWindowPeer>(client);
}
