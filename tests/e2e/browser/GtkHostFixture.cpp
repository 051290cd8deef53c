/*
 * Starts the application on the GTK backend for each test and finalizes it afterwards, with one
 * Pump that serves both GTK's main loop and the application's messages during waits.
 */
#include "tests/e2e/browser/GtkHostFixture.h"

#include "platform/Browser.h"
#include "platform/gtk/GtkBackend.h"

namespace wgqb::browsertest {

void GtkHostTest::SetUp() {
  auto native = std::make_unique<TGtkNativeChildren>(WEB_ENGINE_MODULE);
  // Taken before the move below, which leaves native empty and passes ownership to the backend.
  native_ = native.get();
  Application().InstallBackend(std::make_unique<TGtkBackend>(std::move(native)));
  Application().Initialize();
  TEmbeddedWB::SetDataFolder((Stack().Root() / "webdata").string());
}

void GtkHostTest::TearDown() {
  Application().Finalize();
  Settle(std::chrono::milliseconds(50));
}

void GtkHostTest::Pump() {
  while (g_main_context_iteration(nullptr, FALSE)) {
  }
  // TearDown still pumps after Finalize, so a backend cannot be taken for granted here.
  if (Application().HasBackend()) {
    Application().ProcessMessages();
  }
}

bool GtkHostTest::WaitFor(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
  return testsupport::WaitUntil(done, timeout, Pump);
}

void GtkHostTest::Settle(std::chrono::milliseconds time) {
  testsupport::WaitUntil([] { return false; }, time, Pump);
}

}  // namespace wgqb::browsertest
