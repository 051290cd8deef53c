#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/DisplayStackChild.h"
#include "tests/support/DisplayStackInput.h"
#include "tests/support/DisplayStackScreen.h"

namespace wgqb::testsupport {

struct DisplayStackOptions {
  // The screen's size in device pixels.
  int width = 1366;
  int height = 768;
  bool compositor = true;
  bool tray = false;
  // A session bus of the stack's own, as a desktop session has; without one, the first program
  // that asks for the bus starts one for the display and pays for it alone.
  bool sessionBus = false;
  // The GTK scale (GDK_SCALE) of the programs started while the stack lives.
  int scale = 1;
};

// The desktop an end-to-end test runs on: Xvfb on a free display number, openbox, xcompmgr and,
// on request, trayer (a bottom panel with a system tray that reserves its strip of the screen)
// and a session bus.
// Each is a process of its own, started here, waited for until ready, and stopped by its pid.
// While the stack lives, DISPLAY names it, and HOME and the XDG_* folders point into a temporary
// folder of its own (removed at the end), so nothing touches the real user's folders.
class DisplayStack {
 public:
  explicit DisplayStack(DisplayStackOptions options = {});
  ~DisplayStack();
  DisplayStack(const DisplayStack&) = delete;
  DisplayStack& operator=(const DisplayStack&) = delete;

  const std::string& DisplayName() const { return displayName_; }
  // The temporary folder: "home", the XDG folders under it, and the processes' logs.
  const std::filesystem::path& Root() const { return root_; }
  ScreenProbe& Screen() { return *screen_; }

  void StartCompositor();
  void StopCompositor();
  bool HasCompositor() const { return compositor_ != nullptr; }
  // The tray's panel grows with its icons, or keeps fixedWidth pixels whatever they ask.
  void StartTray(std::optional<int> fixedWidth = std::nullopt);
  void StopTray();
  bool HasTray() const { return tray_ != nullptr; }

 private:
  class Environment;

  void Shutdown();
  void CreateFolders();
  void StartServer(const DisplayStackOptions& options);
  void StartWindowManager();
  void StartSessionBus();
  std::unique_ptr<ChildProcess> Start(const std::vector<std::string>& argv,
                                      const std::string& logName,
                                      const std::function<bool()>& ready);

  std::filesystem::path root_;
  std::unique_ptr<Environment> environment_;
  std::string displayName_;
  std::unique_ptr<ChildProcess> server_;
  std::unique_ptr<ScreenProbe> screen_;
  std::unique_ptr<ChildProcess> windowManager_;
  std::unique_ptr<ChildProcess> compositor_;
  std::unique_ptr<ChildProcess> tray_;
  std::unique_ptr<ChildProcess> sessionBus_;
};

// Polls done until it holds or the timeout passes; idle runs between polls (pass one that
// dispatches the GUI loop of the program under test when it runs in the test's own process).
bool WaitUntil(const std::function<bool()>& done,
               std::chrono::milliseconds timeout = std::chrono::seconds(5),
               const std::function<void()>& idle = {});

// The gtest fixture for end-to-end tests: one display stack for the whole test program, started
// by the first test that needs it and stopped when the program ends. A GUI toolkit connects once
// per process, so every test of the program shares that stack; a test that needs the tray starts
// it with Stack().StartTray().
class DisplayStackTest : public ::testing::Test {
 public:
  static void SetUpTestSuite();
  // Starts the stack with options, when no test has started it yet.
  static void SetUpTestSuite(const DisplayStackOptions& options);

 protected:
  static DisplayStack& Stack();
};

}  // namespace wgqb::testsupport
