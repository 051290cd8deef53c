#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Debug.h"

namespace {

constexpr DebugArea kEveryArea[] = {
    DebugArea::App,      DebugArea::Browser, DebugArea::Http, DebugArea::Popup,
    DebugArea::Settings, DebugArea::Shell,   DebugArea::Tray, DebugArea::Uninstall,
    DebugArea::Update,   DebugArea::Window,
};

std::vector<std::string> NamesOn(const TDebugAreas& areas) {
  std::vector<std::string> names;
  for (DebugArea area : kEveryArea) {
    if (areas.Has(area)) {
      names.emplace_back(DebugAreaName(area));
    }
  }
  return names;
}

TEST(DebugAreasTest, TheSwitchNamesTheAreasThatAreOn) {
  const std::vector<std::string> all = {"app",   "browser", "http",      "popup",  "settings",
                                        "shell", "tray",    "uninstall", "update", "window"};
  struct Row {
    const char* value;
    std::vector<std::string> on;
  };
  const Row rows[] = {
      {"", {}},
      {"browser", {"browser"}},
      {"browser,update,popup", {"browser", "popup", "update"}},
      {" http , tray ", {"http", "tray"}},
      {"all", all},
      {"update,all", all},
      {"Browser", {}},
      {"browse,browsers,,", {}},
      {"nonsense,window", {"window"}},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(NamesOn(TDebugAreas::Parse(row.value)), row.on) << "WGQB_DEBUG=" << row.value;
  }
}

struct Output {
  std::string text;

  TDebugSink Sink() {
    return [this](std::string_view line) { text.append(line); };
  }
  std::string Text() const { return text; }
};

// Counts how often it is formatted.
struct Probe {
  int* formatted;
};
std::ostream& operator<<(std::ostream& out, const Probe& probe) {
  ++*probe.formatted;
  return out << "probe";
}

TEST(DebugLogTest, OnlyAnAreaThatIsOnWritesItsLineAndOnlyItFormats) {
  Output output;
  const TDebugLog log(TDebugAreas::Parse("update,popup"), output.Sink());
  int formatted = 0;
  log.Line(DebugArea::Browser, "load failed ", Probe{&formatted});
  log.Line(DebugArea::Update, "version check failed: status ", 404, ' ', Probe{&formatted});
  log.Line(DebugArea::Popup, "feed unusable");
  EXPECT_EQ(formatted, 1);

  const std::string text = output.Text();
  EXPECT_EQ(text.find("browser"), std::string::npos) << text;
  const auto update = text.find(" update: version check failed: status 404 probe\n");
  const auto popup = text.find(" popup: feed unusable\n");
  ASSERT_NE(update, std::string::npos) << text;
  ASSERT_NE(popup, std::string::npos) << text;
  EXPECT_LT(update, popup);
  EXPECT_EQ(text.rfind("wgqb ", 0), 0u) << text;
}

TEST(DebugLogTest, AnAddressLosesWhatMayIdentifyThePlayer) {
  struct Row {
    const char* url;
    const char* logged;
  };
  const Row rows[] = {
      {"https://www.example.com/wg/launcher/&version=1000",
       "https://www.example.com/wg/launcher/&version=1000"},
      {"https://www.example.com/play?session=s3cret&key=k", "https://www.example.com/play"},
      {"http://player:pa55@127.0.0.1:8080/feed.xml#top", "http://127.0.0.1:8080/feed.xml"},
      {"http://127.0.0.1/a@b?c", "http://127.0.0.1/a@b"},
      {"client://loadgame|https://x/?t=1", "client://loadgame|https://x/"},
      {"", ""},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(UrlForLog(row.url), row.logged);
  }
}

TEST(VerifyDeathTest, ABrokenInvariantNamesItselfAndEndsTheProgram) {
  const int windows = 2;
  VERIFY(windows == 2);
  // GoogleTest's own regular expressions on Windows have \d but no brackets.
#ifdef _WIN32
  constexpr const char* kLine = "\\d+";
#else
  constexpr const char* kLine = "[0-9]+";
#endif
  EXPECT_DEATH(VERIFY(windows == 3),
               std::string("VERIFY\\(windows == 3\\) failed at .*DebugTest\\.cpp:") + kLine);
}

}  // namespace
