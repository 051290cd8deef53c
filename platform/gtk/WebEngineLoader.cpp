#include "platform/gtk/WebEngineLoader.h"

#include <dlfcn.h>
#include <gio/gio.h>
#include <gtk/gtk.h>

#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <system_error>
#include <utility>

#include "platform/gtk/GtkX11.h"
#include "platform/gtk/RenderDevice.h"
#include "platform/gtk/WebEngineModule.h"
#include "platform/posix/UsableCores.h"

namespace {

[[noreturn]] void FailToLoad(const std::string& path) {
  const char* why = dlerror();
  const std::string reason =
      "cannot load the web engine " + path + ": " + (why != nullptr ? why : "no entry point");
  std::fprintf(stderr, "wgqb: %s\n", reason.c_str());
  throw std::runtime_error(reason);
}

std::unique_ptr<IBrowserFactory> LoadEngine(const std::string& path) {
  // Never unloaded: WebKitGTK cannot be, and its views outlive any owner here.
  void* module = dlopen(path.c_str(), RTLD_LAZY | RTLD_LOCAL | RTLD_NODELETE);
  if (module == nullptr) {
    FailToLoad(path);
  }
  auto create = reinterpret_cast<WebEngineCreateFunction>(dlsym(module, kWebEngineEntryPoint));
  if (create == nullptr) {
    FailToLoad(path);
  }
  return std::unique_ptr<IBrowserFactory>(create());
}

// Without a GPU the engine's compositor runs on Mesa's software GL, and the engine paints a
// page's layers faster on the CPU than through it. Set before any other thread starts, and
// inherited by the web process; a player's own choice in the environment stands.
void PaintLayersOnCpuWithoutGpu() {
  if (!HasUsableGpu()) {
    g_setenv("WEBKIT_SKIA_ENABLE_CPU_RENDERING", "1", FALSE);
  }
}

// GTK makes the display's tooltip, with a window built from a template, at the first pointer event
// over any of the program's windows, and building it opens the program through GModule, whose lock
// the preload holds: the artwork's first frame waited for the whole preload behind it. Asking a
// widget for its tooltip from the keyboard makes the tooltip; asking again puts it away unshown.
void MakeTooltipAhead() {
  GtkWidget* widget = gtk_label_new(nullptr);
  g_object_ref_sink(widget);
  for (int toggle = 0; toggle < 2; ++toggle) {
    gboolean handled = FALSE;
    g_signal_emit_by_name(widget, "show-help", GTK_WIDGET_HELP_TOOLTIP, &handled);
  }
  gtk_widget_destroy(widget);
  g_object_unref(widget);
}

}  // namespace

TGtkWebEngineLoader::TGtkWebEngineLoader(std::string modulePath)
    : modulePath_(std::move(modulePath)) {
  PaintLayersOnCpuWithoutGpu();
}

TGtkWebEngineLoader::~TGtkWebEngineLoader() = default;

std::string TGtkWebEngineLoader::ModuleBesideProgram() {
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  return (program.parent_path() / "wgqb-webengine.so").string();
}

void TGtkWebEngineLoader::PreloadInBackground() {
  // Mapping the engine's libraries takes a core for about a third of a second and the process's
  // memory map with it: with two cores it holds the artwork back by more than it brings the first
  // page forward, and the first view loads the module itself.
  if (UsableCores() <= 2) {
    return;
  }
  // The module's libraries hold the dynamic loader's lock for as long as they take to load. What
  // the toolkit loads on first use, GIO's modules when the first window asks for its style and
  // Xlib's helper with the first shape, is loaded now, so that the first window does not wait.
  g_vfs_get_default();
  X11LoadBitmapHelper();
  MakeTooltipAhead();
  preload_.emplace(modulePath_);
}

void TGtkWebEngineLoader::SetDataFolder(const std::string& folder) {
  dataFolder_ = folder;
  if (engine_) {
    engine_->SetDataFolder(folder);
  }
}

std::unique_ptr<IBrowserPeer> TGtkWebEngineLoader::CreateBrowserPeer(
    IBrowserPeerClient& client, const TBrowserSettings& settings) {
  return Engine().CreateBrowserPeer(client, settings);
}

// Before the engine has loaded, no page has opened anything.
std::size_t TGtkWebEngineLoader::PopupWindowCount() const {
  return engine_ ? engine_->PopupWindowCount() : 0;
}

void TGtkWebEngineLoader::ClearWebsiteData(std::function<void()> finished) {
  Engine().ClearWebsiteData(std::move(finished));
}

IBrowserFactory& TGtkWebEngineLoader::Engine() {
  if (!engine_) {
    if (preload_) {
      preload_->Wait();
    }
    auto engine = LoadEngine(modulePath_);
    if (!dataFolder_.empty()) {
      engine->SetDataFolder(dataFolder_);
    }
    engine_ = std::move(engine);
  }
  return *engine_;
}
