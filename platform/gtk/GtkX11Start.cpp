#include "platform/gtk/GtkX11Start.h"

#include <gtk/gtk.h>

#include <optional>
#include <string>

namespace {

// Hides a variable of the environment while it lives and puts it back after:
// GDK would only try the backends it names, and the programs the launcher
// starts (the player's browser, the installer) should still get the
// session's value.
class HiddenVariable {
 public:
  explicit HiddenVariable(const char* name) : name_(name) {
    if (const char* value = g_getenv(name)) {
      saved_ = value;
      g_unsetenv(name);
    }
  }
  ~HiddenVariable() {
    if (saved_) {
      g_setenv(name_, saved_->c_str(), TRUE);
    }
  }
  HiddenVariable(const HiddenVariable&) = delete;
  HiddenVariable& operator=(const HiddenVariable&) = delete;

 private:
  const char* name_;
  std::optional<std::string> saved_;
};

bool StartGtkOn(const char* backend) {
  HiddenVariable sessionChoice("GDK_BACKEND");
  gdk_set_allowed_backends(backend);
  return gtk_init_check(nullptr, nullptr);
}

std::string NoX11DisplayReason() {
  const char* display = g_getenv("DISPLAY");
  const std::string which = display != nullptr && *display != '\0'
                                ? "cannot open the X display " + std::string(display)
                                : "no X display (DISPLAY is not set)";
  return which + "; the launcher runs on X11, in a Wayland session through XWayland";
}

}  // namespace

void StartGtkOnX11() {
  if (!StartGtkOn("x11")) {
    throw TNoX11Display(NoX11DisplayReason());
  }
}

bool StartGtkForMessagesOnly() {
  return StartGtkOn("wayland");
}
