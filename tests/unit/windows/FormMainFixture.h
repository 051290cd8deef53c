#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/support/headless/FakeBrowserTray.h"
#include "tests/support/headless/HeadlessApp.h"
#include "tests/unit/core/TestHome.h"
#include "windows/uFormMain.h"

// A fake view that leaves a log of its navigations and stops behind when it
// is destroyed, so a test can see where the page was sent before its frame
// was freed.
class RecordingBrowserFactory : public FakeNativeChildren {
 public:
  std::unique_ptr<IBrowserPeer> CreateBrowserPeer(IBrowserPeerClient& client,
                                                  const TBrowserSettings& settings) override;

  // The log of every view destroyed so far, in order of destruction:
  // "navigate <url>" and "stop" in the order they were asked for.
  std::vector<std::vector<std::string>> FreedViews;
};

// The game window alone on the headless backend (1366 x 768 screen, a 40 px
// taskbar at the bottom) with the fake web engine and notification area.
class FormMainTest : public ::testing::Test {
 public:
  static constexpr const char* kTitle = "星樂霧港奇兵錄";
  static constexpr const char* kPlayUrl = "http://site.test/play_games/launcher/server/wg/?sid=1";

  FormMainTest();
  ~FormMainTest() override;

  // Creates and shows the game window as the login window does.
  TFormMain& OpenGame();
  HeadlessWindow& Window() { return HeadlessApp::WindowOf(*FormMain); }
  FakeBrowserPeer& Page() { return *fakes->LastView(); }
  FakeTrayIconPeer* TrayIcon() { return fakes->Icon(FormMain->Handle()); }
  int TrayIconCount() { return static_cast<int>(fakes->TrayIcons().Count()); }
  void Pump() { app.Pump(); }

  // A point inside a control of the game window, in the window's client area.
  static TPoint PointIn(const TControl& control, int dx = 2, int dy = 2);
  void Click(const TControl& control) { Window().SimulateClick(PointIn(control)); }
  // Chooses the entry with this caption in the menu that is open now.
  void ChooseMenuEntry(const std::string& caption);
  std::vector<std::string> OpenMenuCaptions();

  // A home of each test's own: the tests of one program run side by side.
  TestHome home;
  HeadlessApp app;
  RecordingBrowserFactory* fakes = nullptr;
};
