/*
 * Checks that the web engine loads properly when no view is its first user, and that an unloadable
 * module is refused. One test clears the cache from a worker while the GUI thread waits, then
 * shows a page that sets a cookie and looks for it in the data folder. The other gives a loader
 * two bad paths and reads the exceptions.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <thread>

#include "platform/Browser.h"
#include "platform/Form.h"
#include "platform/gtk/WebEngineLoader.h"
#include "tests/e2e/browser/GtkHostFixture.h"
#include "tests/e2e/browser/TestWebServer.h"

namespace wgqb::browsertest {
namespace {

// max-age makes the cookie persistent, so it can reach the file on disk. The title changes after
// it and signals that the script has run.
constexpr char kCookiePage[] =
    "<html><head><script>document.cookie = 'login=yes; max-age=3600';"
    "document.title = 'set';</script></head></html>";

class BrowserForm : public TForm {
 public:
  BrowserForm() {
    SetBounds(50, 50, 400, 300);
    browser.SetParent(this);
    browser.SetBounds(0, 0, 400, 300);
    browser.OnTitleChange = [this](TComponent*, const std::string& text) { title = text; };
  }
  TEmbeddedWB& browser = Own<TEmbeddedWB>();
  std::string title;
};

class WebEngineLoaderTest : public GtkHostTest {
 protected:
  static TestWebServer& Server() {
    static TestWebServer server;
    return server;
  }
  // Empty while the file does not exist, so callers can poll it.
  std::string CookieFile() const {
    std::ifstream file(Stack().Root() / "webdata" / "cookies.sqlite", std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
  }
};

// The first use may come from the cache-clearing worker: the engine is then
// loaded on the GUI thread, with the data folder given before it was there.
TEST_F(WebEngineLoaderTest, AClearFromAWorkerBeforeAnyViewLoadsTheEngineWithItsDataFolder) {
  std::atomic<bool> cleared = false;
  std::thread worker([&] {
    TEmbeddedWB::ClearCache();
    cleared = true;
  });
  const bool finished = WaitFor([&] { return cleared.load(); });
  // Joined before the assertion, which may return: destroying a joinable thread would end the
  // process.
  worker.join();
  ASSERT_TRUE(finished);

  Server().SetPage("/cookie.html", kCookiePage);
  auto& form = Application().NewForm<BrowserForm>();
  form.Show();
  form.browser.Navigate(Server().Url("/cookie.html"));
  ASSERT_TRUE(WaitFor([&] { return form.title == "set"; }));
  EXPECT_TRUE(WaitFor([&] { return CookieFile().find("login") != std::string::npos; }));
}

TEST(WebEngineLoaderRefusalTest, AModuleThatCannotBeLoadedIsRefusedWithItsPath) {
  const std::filesystem::path notAModule =
      std::filesystem::temp_directory_path() / "wgqb-test-not-a-module.so";
  // The temporary stream closes with this statement, so the text is written before the loader gets
  // the path.
  std::ofstream(notAModule) << "not a shared object";
  for (const std::string& path :
       {std::string("/nonexistent/wgqb-webengine.so"), notAModule.string()}) {
    TGtkWebEngineLoader loader(path);
    try {
      loader.ClearWebsiteData([] {});
      ADD_FAILURE() << path << " was loaded";
    } catch (const std::runtime_error& error) {
      EXPECT_NE(std::string(error.what()).find(path), std::string::npos) << error.what();
    }
  }
  std::filesystem::remove(notAModule);
}

}  // namespace
}  // namespace wgqb::browsertest
