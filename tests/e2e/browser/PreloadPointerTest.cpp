#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>

#include "platform/gtk/WebEngineLoader.h"
#include "platform/posix/UsableCores.h"
#include "tests/e2e/browser/GtkHostFixture.h"
#include "tests/support/DisplayStackInput.h"
#include "tests/support/TemporaryFolder.h"

namespace wgqb::browsertest {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Lets the held module finish loading when the test is done with it, or after a quarter of a
// minute if the test's own thread never comes back to say so.
class ModuleGate {
 public:
  ModuleGate() : folder_(MakeTemporaryFolder("wgqb-module-gate")) {
    g_setenv("WGQB_TEST_MODULE_GATE", folder_.c_str(), TRUE);
    watchdog_ = std::thread([this] {
      std::unique_lock lock(mutex_);
      if (!released_.wait_for(lock, 15s, [this] { return isReleased_; })) {
        forced_ = true;
      }
      std::ofstream(folder_ / "release");
    });
  }
  ~ModuleGate() {
    Release();
    watchdog_.join();
    g_unsetenv("WGQB_TEST_MODULE_GATE");
    fs::remove_all(folder_);
  }
  bool Loading() const { return fs::exists(folder_ / "loading"); }
  void Release() {
    std::lock_guard lock(mutex_);
    isReleased_ = true;
    released_.notify_all();
  }
  // Whether the module was let go only because the test's thread was stuck.
  bool Forced() const { return forced_; }

 private:
  const fs::path folder_;
  std::mutex mutex_;
  std::condition_variable released_;
  bool isReleased_ = false;
  std::atomic<bool> forced_ = false;
  std::thread watchdog_;
};

class PreloadPointerTest : public GtkHostTest {};

// The first pointer event over any window makes GTK build its tooltip window, which opens the
// program through GModule: while the engine's libraries load, that waited for all of them.
TEST_F(PreloadPointerTest, ThePointerFirstCrossingAWindowWaitsForNoModuleLoading) {
  if (UsableCores() <= 2) {
    GTEST_SKIP() << "with two cores or fewer the engine is loaded when needed, not ahead";
  }
  ModuleGate gate;
  TGtkWebEngineLoader loader(HELD_MODULE);
  loader.PreloadInBackground();
  ASSERT_TRUE(WaitFor([&] { return gate.Loading(); }));

  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_move(GTK_WINDOW(window), 100, 100);
  gtk_window_resize(GTK_WINDOW(window), 200, 150);
  bool entered = false;
  g_signal_connect(window, "enter-notify-event",
                   G_CALLBACK(+[](GtkWidget*, GdkEvent*, gpointer flag) -> gboolean {
                     *static_cast<bool*>(flag) = true;
                     return FALSE;
                   }),
                   &entered);
  gtk_widget_show(window);
  ASSERT_TRUE(WaitFor([&] { return gtk_widget_get_mapped(window); }));
  Settle(200ms);
  int x = 0;
  int y = 0;
  gdk_window_get_origin(gtk_widget_get_window(window), &x, &y);
  testsupport::input::MovePointer(x + 100, y + 75);
  // The event is handled, and the loop turns again after it, while the module still loads.
  bool turned = false;
  bool asked = false;
  EXPECT_TRUE(WaitFor([&] {
    if (entered && !asked) {
      asked = true;
      g_idle_add_once([](gpointer flag) { *static_cast<bool*>(flag) = true; }, &turned);
    }
    return turned;
  }));
  EXPECT_FALSE(gate.Forced()) << "the pointer's first event waited for the module's loading";
  gate.Release();
  gtk_widget_destroy(window);
}

}  // namespace
}  // namespace wgqb::browsertest
