#include <cstdio>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "app/NoX11Display.h"
#include "app/StartUp.h"
#include "core/CommandLine.h"
#include "core/uPublicConfig.h"
#include "platform/Application.h"
#include "platform/gtk/GtkBackend.h"
#include "platform/gtk/GtkX11Start.h"
#include "platform/gtk/NativeChildren.h"

int main(int argc, char** argv) {
  SetCommandLine(std::vector<std::string>(argv, argv + argc));
  // The settings come first, in every mode: this also creates the data folder.
  LoadLanderConfig();
  const std::string webEngine = TGtkWebEngineLoader::ModuleBesideProgram();
  try {
    // The web engine and the tray icons come with the GTK backend.
    auto children = std::make_unique<TGtkNativeChildren>(webEngine);
    TGtkNativeChildren& engine = *children;
    Application().InstallBackend(std::make_unique<TGtkBackend>(std::move(children)));
    // The uninstaller shows no page.
    if (!IsUninstallMode()) {
      engine.PreloadInBackground();
    }
  } catch (const TNoX11Display& error) {
    return ReportNoX11Display(error.what());
  } catch (const std::exception& error) {
    std::fprintf(stderr, "wgqb: %s\n", error.what());
    return 1;
  }
  return RunProgram({webEngine});
}
