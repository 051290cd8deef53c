#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "tests/support/headless/FakeBrowserTray.h"
#include "tests/support/headless/HeadlessApp.h"
#include "tests/unit/core/TestHome.h"
#include "windows/uFormBack.h"
#include "windows/uFormLogin.h"

// The launcher windows on the headless backend with the fake web engine and
// notification area. Settings come from a lander.ini written by the test (the
// environment points HOME and XDG_* into the build tree); the update checker
// is pointed at a closed local port, so it ends at once without a word.
class LauncherTest : public ::testing::Test {
 protected:
  static constexpr const char* kSite = "http://site.test";
  static constexpr int kArtworkWidth = 800;
  static constexpr int kArtworkHeight = 600;

  LauncherTest();
  ~LauncherTest() override;

  // Writes lander.ini with these [Common] values beside the test defaults and
  // loads it, and records the command line (arguments after the program).
  void Configure(const std::map<std::string, std::string>& settings,
                 const std::vector<std::string>& arguments = {});
  // Writes the artwork beside the executable: a PNG of the given size, or
  // bytes that no PNG reader accepts.
  static void WriteArtwork(int width, int height);
  static void WriteUnreadableArtwork();
  // Writes the artwork at twice the resolution beside it, of the given size.
  static void WriteArtwork2x(int width, int height);

  // Creates the back window as the program entry does and shows it as the
  // message loop does, which creates the login window.
  void StartLauncher();

  HeadlessWindow& WindowOf(const TForm& form) { return HeadlessApp::WindowOf(form); }
  FakeBrowserPeer& LoginView();
  void Pump() { app.Pump(); }

  // A home of each test's own: the tests of one program run side by side.
  TestHome home;
  HeadlessApp app;
  FakeNativeChildren* fakes = nullptr;

 private:
  static void WriteArtworkFile(const std::string& file, int width, int height);
};
