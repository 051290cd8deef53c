/*
 * Checks that a URL reaches the program that opens it as one unchanged argument, whether that is
 * the default handler or xdg-open. The suite builds a temporary desktop once; each test then
 * installs an ArgumentRecorder as the receiving program, opens a URL and compares the record. The
 * URLs carry shell commands that would create a marker file, so the marker's absence shows that
 * none of them ran.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/uPublicUnit.h"
#include "tests/unit/core/TestHome.h"
#include "tests/unit/shell/ArgumentRecorder.h"

namespace {

// URLs whose text would run a command if it ever went through a shell.
std::vector<std::string> HostileUrls(const std::filesystem::path& marker) {
  const std::string touch = "touch " + marker.string();
  return {
      "http://example.test/",
      "http://example.test/a b?q=\"x\";" + touch,
      "https://example.test/it's $(" + touch + ") `" + touch + "` | " + touch + " &",
      "http://example.test/%u %f %% \\ \n" + touch,
  };
}

// The desktop of these tests: GIO finds its handlers only in the temporary
// XDG folders, where a recorder is the default handler for http and https.
// GLib reads the XDG folders once per process, so one desktop serves the suite.
class OpenUrlInBrowserTest : public ::testing::Test {
 public:
  static void SetUpTestSuite() {
    home_ = std::make_unique<TestHome>();
    home_->Set("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + (home_->Root() / "no-bus").string());
    home_->Set("DISPLAY", std::nullopt);
    // GIO also reads mimeapps.list files named after the current desktop; with this unset, the
    // plain one written below counts.
    home_->Set("XDG_CURRENT_DESKTOP", std::nullopt);
    // The entry names a program that doesn't exist yet; the ArgumentRecorder in the test creates
    // it at that path.
    WriteFile(home_->DataHome() / "applications" / "url-recorder.desktop",
              "[Desktop Entry]\nType=Application\nName=URL recorder\n"
              "Exec=" +
                  HandlerProgram().string() +
                  " %u\n"
                  "MimeType=x-scheme-handler/http;x-scheme-handler/https;\n");
    WriteFile(home_->ConfigHome() / "mimeapps.list",
              "[Default Applications]\nx-scheme-handler/http=url-recorder.desktop\n"
              "x-scheme-handler/https=url-recorder.desktop\n");
    // Placed first in PATH, this folder makes the recorder's xdg-open win over an installed one.
    const auto fallbackFolder = home_->Root() / "fallback-bin";
    home_->Set("PATH", fallbackFolder.string() + ":" + std::getenv("PATH"));
  }
  static void TearDownTestSuite() { home_.reset(); }

 protected:
  static std::filesystem::path HandlerProgram() { return home_->Root() / "handler" / "recorder"; }
  static std::filesystem::path FallbackProgram() {
    return home_->Root() / "fallback-bin" / "xdg-open";
  }
  static std::filesystem::path Marker() { return home_->Root() / "command-ran"; }
  static std::filesystem::path Record(const std::string& name) { return home_->Root() / name; }

  static std::unique_ptr<TestHome> home_;
};

std::unique_ptr<TestHome> OpenUrlInBrowserTest::home_;

TEST_F(OpenUrlInBrowserTest, DefaultHandlerReceivesTheUrlUnchanged) {
  int count = 0;
  for (const auto& url : HostileUrls(Marker())) {
    SCOPED_TRACE(url);
    // A separate record name for each URL keeps the record of the previous one from satisfying the
    // wait.
    const ArgumentRecorder handler(HandlerProgram(), Record("handler-" + std::to_string(++count)));

    OpenUrlInBrowser(0, url);

    EXPECT_EQ(handler.WaitForArguments(),
              (std::vector<std::string>{handler.Program().string(), url}));
  }
  EXPECT_FALSE(std::filesystem::exists(Marker()));
}

TEST_F(OpenUrlInBrowserTest, XdgOpenTakesUrlsTheDesktopHasNoHandlerFor) {
  // The temporary desktop declares no handler for this scheme, so the call has to fall back to
  // xdg-open. The spaces, quotes and "$(...)" check that this path passes the text on untouched
  // too.
  const std::string url =
      "wgqb-unhandled://example.test/a b;\"c\" $(touch " + Marker().string() + ")";
  const ArgumentRecorder xdgOpen(FallbackProgram(), Record("fallback"));

  OpenUrlInBrowser(0, url);

  EXPECT_EQ(xdgOpen.WaitForArguments(),
            (std::vector<std::string>{xdgOpen.Program().string(), url}));
  EXPECT_FALSE(std::filesystem::exists(Marker()));
}

}  // namespace
