#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/Messages.h"
#include "tests/unit/windows/FormMainFixture.h"
#include "windows/PageKeys.h"
#include "windows/ReloadCommand.h"

namespace {

constexpr const char* kCommand = "client://loadgame|";
constexpr const char* kServer2 = "http://site.test/play_games/launcher/server/wg/?sid=2";
constexpr const char* kServer3 = "http://site.test/play_games/launcher/server/wg/?sid=3";

using Strings = std::vector<std::string>;

class FrameWebTest : public FormMainTest {
 protected:
  // The base constructor has already installed the fake engine and the play URL, so the page is
  // open before each test body starts.
  FrameWebTest() { OpenGame(); }

  // Navigations asked of the page since the play URL.
  Strings LaterNavigations() {
    // Skips the first entry, the play URL, so it needs a page that has navigated at least once.
    Strings all = Page().Navigations;
    return Strings(all.begin() + 1, all.end());
  }
};

TEST_F(FrameWebTest, ReloadCommandIsCancelledAndReloadsThroughAboutBlankOnceTheMessageArrives) {
  // A result of true means the navigation was cancelled, so the engine never goes to the command
  // itself.
  EXPECT_TRUE(Page().PageNavigates(std::string(kCommand) + kServer2));
  EXPECT_EQ(FormMain->RevigateUrl(), kServer2);
  // Posted, not sent: nothing happens before the message loop runs.
  EXPECT_TRUE(LaterNavigations().empty());
  Pump();
  EXPECT_EQ(LaterNavigations(), (Strings{"about:blank", kServer2}));
  // The page was idle, so there was nothing to stop.
  EXPECT_EQ(Page().Stops, 0);

  // A command while the page loads stops it first.
  Page().IsBusy = true;
  EXPECT_TRUE(Page().PageNavigates(std::string(kCommand) + kServer3));
  Pump();
  EXPECT_EQ(Page().Stops, 1);
  EXPECT_EQ(LaterNavigations(), (Strings{"about:blank", kServer2, "about:blank", kServer3}));
}

// The game view is made for the game's rendering, not made for still pages and switched to the
// game's while its first page starts.
TEST_F(FrameWebTest, TheGameViewIsMadeForTheGameAndNotSwitchedBeforeItsPage) {
  EXPECT_TRUE(Page().CreatedWith.Animated);
  const Strings& calls = Page().Calls;
  const auto firstPage = std::find_if(calls.begin(), calls.end(), [](const std::string& call) {
    return call.starts_with("navigate ");
  });
  ASSERT_NE(firstPage, calls.end());
  EXPECT_EQ(std::find(calls.begin(), firstPage, "settings"), firstPage);
}

TEST_F(FrameWebTest, OnlyTheExactPrefixAtTheFirstPositionIsACommand) {
  // Each address misses the prefix in one way: different case, a leading space, a position further
  // in, the final bar left out, or no prefix at all.
  const std::string others[] = {
      std::string("CLIENT://loadgame|") + kServer2,
      std::string("client://LoadGame|") + kServer2,
      std::string(" client://loadgame|") + kServer2,
      std::string("http://site.test/?next=client://loadgame|") + kServer2,
      "client://loadgame",
      kServer2,
  };
  for (const std::string& url : others) {
    SCOPED_TRACE(url);
    EXPECT_FALSE(Page().PageNavigates(url));
    // Runs the loop so that a message posted by mistake would show up in the checks below.
    Pump();
    EXPECT_TRUE(LaterNavigations().empty());
    EXPECT_EQ(FormMain->RevigateUrl(), "");
  }
}

TEST_F(FrameWebTest, EveryCommandReloadsOnceToTheTargetStoredWhenItsMessageRuns) {
  Page().PageNavigates(std::string(kCommand) + kServer2);
  Page().PageNavigates(std::string(kCommand) + kServer3);
  Pump();
  // There is one stored target but a message for each command. The second command overwrites the
  // target before either message runs, so kServer3 is loaded twice and kServer2 not at all.
  EXPECT_EQ(LaterNavigations(), (Strings{"about:blank", kServer3, "about:blank", kServer3}));
}

TEST_F(FrameWebTest, EmptyCommandReloadsToAnEmptyTarget) {
  EXPECT_TRUE(Page().PageNavigates(kCommand));
  Pump();
  // An empty target is a valid command and goes the full way, unlike the refused targets, which
  // load nothing.
  EXPECT_EQ(LaterNavigations(), (Strings{"about:blank", ""}));
}

// The client loads the target past the engine's rules for pages, so a page
// cannot have it open local files or other schemes: such a command is
// cancelled and nothing is loaded.
TEST_F(FrameWebTest, CommandsWithTargetsOtherThanWebAddressesAreCancelledAndIgnored) {
  // Besides other schemes, this includes an address without a scheme and one with a leading space.
  const std::string refused[] = {
      "file:///etc/passwd", "javascript:alert(1)", "data:text/html,<b>x</b>", "about:config",
      "ftp://site.test/",   "site.test/play",      " http://site.test/"};
  for (const std::string& target : refused) {
    SCOPED_TRACE(target);
    EXPECT_FALSE(ReloadTarget(kCommand + target).has_value());
    // Still cancelled although the target is refused; otherwise the engine would try to open the
    // client address itself.
    EXPECT_TRUE(Page().PageNavigates(kCommand + target));
    Pump();
    EXPECT_TRUE(LaterNavigations().empty());
    EXPECT_EQ(FormMain->RevigateUrl(), "");
  }
  // The target's scheme may be in either case, unlike the command prefix. The empty string comes
  // back as a value, which differs from the missing value of a refused target.
  for (const std::string& target :
       {std::string("HTTPS://site.test/wg/"), std::string(kServer2), std::string()}) {
    SCOPED_TRACE(target);
    EXPECT_EQ(ReloadTarget(kCommand + target), target);
  }
  EXPECT_FALSE(ReloadTarget(kServer2).has_value());
}

TEST_F(FrameWebTest, RefreshReloadsThePageReachedThroughACommand) {
  Page().PageNavigates(std::string(kCommand) + kServer2);
  Pump();
  Click(FormMain->imgSetting);
  ChooseMenuEntry("刷新");
  EXPECT_EQ(Page().Refreshes, 1);
  // The refresh adds no navigation, so the last one is still the command's target and not the play
  // URL.
  EXPECT_EQ(LaterNavigations().back(), kServer2);
}

TEST_F(FrameWebTest, NewWindowsAskingForAClientCommandOpenNothing) {
  struct Case {
    std::string url;
    bool cancelled;
  };
  const Case cases[] = {
      {"http://site.test/wg/?client_command=share", true},
      {"http://site.test/client_command", true},
      {"http://site.test/wg/?CLIENT_COMMAND=share", false},
      {"http://site.test/wg/", false},
  };
  std::uint64_t gesture = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    EXPECT_EQ(Page().PageOpensWindow(c.url, ++gesture), c.cancelled);
  }
  EXPECT_EQ(fakes->OpenedWindows,
            (Strings{"http://site.test/wg/?CLIENT_COMMAND=share", "http://site.test/wg/"}));
}

TEST_F(FrameWebTest, PageMessageBoxesAreAnsweredAsCancelledWithoutShowing) {
  for (unsigned type : {MsgBox::Ok, MsgBox::OkCancel}) {
    // Starts at 0, so the test can tell that an answer was really written; even a box with just an
    // OK button is answered with cancel.
    int result = 0;
    EXPECT_EQ(Page().PageShowsMessage("確定要出航嗎？", type, result), HResult::Ok);
    EXPECT_EQ(result, MsgBox::IdCancel);
  }
  EXPECT_TRUE(app.Backend().MessageBoxes().empty());
}

TEST_F(FrameWebTest, PageTitleFillsTheTitleLabelUpTo350PixelsWithTheReturnLinkBeside) {
  const TLabel& title = FormMain->lblwebtitle;
  const TLabel& link = FormMain->lblBackservicelist;
  EXPECT_EQ(title.Left(), 45);

  Page().PageTitle("霧港奇兵錄 - S1 霧港");
  EXPECT_EQ(title.Caption(), "霧港奇兵錄 - S1 霧港");
  EXPECT_GT(title.Width(), 0);
  EXPECT_LT(title.Width(), 350);
  // The link follows the title at a gap of 10 px, so it moves with each new title.
  EXPECT_EQ(link.Left(), 45 + title.Width() + 10);
  EXPECT_EQ(link.Top(), 5);

  Page().PageTitle(std::string(200, 'W'));
  // 200 wide letters run into the limit, which puts the link at 45 + 350 + 10 = 405.
  EXPECT_EQ(title.Width(), 350);
  EXPECT_EQ(link.Left(), 45 + 360);

  Page().PageTitle("");
  // An empty title follows the same rule and has no position of its own.
  EXPECT_EQ(link.Left(), 45 + title.Width() + 10);
}

TEST(PageKeysTest, BridgesEditingKeysCtrlShortcutsAndTheCursorBlock) {
  struct Case {
    const char* name;
    std::uintptr_t key;
    std::intptr_t lParam;
    bool ctrl;
    bool bridged;
  };
  // This flag tells the cursor block from the keypad, which send the same key codes: Left with the
  // flag is bridged, Left without it is not.
  const std::intptr_t ext = KeyExtendedFlag;
  // Backspace, tab and enter go to the page in any case, and Ctrl lets other keys through too,
  // even a keypad arrow. Of the cursor block just the four arrows and Delete qualify, so the key
  // after them, 0x24, is left out despite its flag.
  const Case cases[] = {
      {"backspace", Vk::Back, 0, false, true},
      {"tab", Vk::Tab, 0, false, true},
      {"enter", Vk::Return, 0, false, true},
      {"ctrl+letter", 'C', 0, true, true},
      {"letter", 'C', 0, false, false},
      {"escape", Vk::Escape, 0, false, false},
      {"cursor left", Vk::Left, ext, false, true},
      {"cursor up", Vk::Up, ext, false, true},
      {"cursor right", Vk::Right, ext, false, true},
      {"cursor down", Vk::Down, ext, false, true},
      {"cursor delete", Vk::Delete, ext, false, true},
      {"keypad left", Vk::Left, 0, false, false},
      {"keypad delete", Vk::Delete, 0, false, false},
      {"keypad down with ctrl", Vk::Down, 0, true, true},
      {"home on the cursor block", 0x24, ext, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(IsPageFirstKey(c.key, c.lParam, c.ctrl), c.bridged);
  }
}

// The keyboard hook hands the page its keys before the application's own
// key handling, but only for the page's window and only while it is idle.
TEST_F(FrameWebTest, KeyHookHandsTheBridgedKeysOfThePageToThePageFirst) {
  const THandle page = Page().TargetHandle;
  ASSERT_NE(page, 0u);
  struct Case {
    const char* name;
    unsigned msg;
    std::uintptr_t key;
    std::intptr_t lParam;
    THandle target;
    bool busy;
    bool bridged;
  };
  // Key down, key up and character messages are all bridged. The last two cases repeat a tab that
  // would pass, once with the page loading and once aimed at the form, to show that either
  // condition alone holds it back.
  const Case cases[] = {
      {"tab down", Msg::KeyDown, Vk::Tab, 0, page, false, true},
      {"enter up", Msg::KeyUp, Vk::Return, 0, page, false, true},
      {"tab character", Msg::Char, '\t', 0, page, false, true},
      {"cursor left", Msg::KeyDown, Vk::Left, KeyExtendedFlag, page, false, true},
      {"keypad left", Msg::KeyDown, Vk::Left, 0, page, false, false},
      {"letter", Msg::KeyDown, 'A', 0, page, false, false},
      {"tab while loading", Msg::KeyDown, Vk::Tab, 0, page, true, false},
      {"tab for the window itself", Msg::KeyDown, Vk::Tab, 0, FormMain->Handle(), false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Set for each case, so the loading state of one does not leak into the next.
    Page().IsBusy = c.busy;
    Page().Accelerators.clear();
    bool consumed = Window().SimulateKey(c.msg, c.key, c.lParam, c.target);
    // A consumed key goes no further, so the application must not see those the page was given.
    EXPECT_EQ(consumed, c.bridged);
    EXPECT_EQ(Page().Accelerators.size(), c.bridged ? 1u : 0u);
  }
}

// An engine that runs the page out of the application's sight hands it the
// keys it caught: the hook bridges those as it bridges the window's own.
TEST_F(FrameWebTest, KeysTheEngineCaughtMeetTheHookAsTheWindowsKeysDo) {
  const THandle page = Page().TargetHandle;
  struct Case {
    const char* name;
    unsigned msg;
    std::uintptr_t key;
    std::intptr_t lParam;
    bool busy;
    bool bridged;
  };
  const Case cases[] = {
      {"tab down", Msg::KeyDown, Vk::Tab, 0, false, true},
      {"enter up", Msg::KeyUp, Vk::Return, 0, false, true},
      {"cursor left", Msg::KeyDown, Vk::Left, KeyExtendedFlag, false, true},
      {"keypad left", Msg::KeyDown, Vk::Left, 0, false, false},
      {"letter", Msg::KeyDown, 'A', 0, false, false},
      {"tab while loading", Msg::KeyDown, Vk::Tab, 0, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Page().IsBusy = c.busy;
    Page().Accelerators.clear();
    const bool fromWindow = Window().SimulateKey(c.msg, c.key, c.lParam, page);
    const std::size_t handedByWindow = Page().Accelerators.size();
    Page().Accelerators.clear();
    EXPECT_EQ(Page().PageKey(c.msg, c.key, c.lParam), c.bridged);
    EXPECT_EQ(fromWindow, c.bridged);
    EXPECT_EQ(Page().Accelerators.size(), handedByWindow);
  }
  Page().IsBusy = false;
  Page().PageKey(Msg::KeyDown, Vk::Control);
  EXPECT_TRUE(Page().PageKey(Msg::KeyDown, 'C')) << "Ctrl held through the engine's keys";
  Page().PageKey(Msg::KeyUp, Vk::Control);
  EXPECT_FALSE(Page().PageKey(Msg::KeyDown, 'C'));
}

TEST_F(FrameWebTest, KeysThePageDoesNotTakeStillSkipTheApplication) {
  const THandle page = Page().TargetHandle;
  Page().TakesAccelerators = false;
  // The page is offered the key and declines it, yet the hook still reports it as consumed.
  EXPECT_TRUE(Window().SimulateKey(Msg::KeyDown, Vk::Tab, 0, page));
  EXPECT_EQ(Page().Accelerators.size(), 1u);
}

TEST_F(FrameWebTest, CtrlHeldBridgesLettersUntilItIsReleased) {
  const THandle page = Page().TargetHandle;
  Window().SimulateKey(Msg::KeyDown, Vk::Control, 0, page);
  // Clears whatever the Ctrl key itself left in the log, so the log holds nothing from before the
  // letter.
  Page().Accelerators.clear();
  EXPECT_TRUE(Window().SimulateKey(Msg::KeyDown, 'C', 0, page));
  Window().SimulateKey(Msg::KeyUp, Vk::Control, 0, page);
  Page().Accelerators.clear();
  // The same letter as before: with Ctrl released it is neither consumed nor offered to the page.
  EXPECT_FALSE(Window().SimulateKey(Msg::KeyDown, 'C', 0, page));
  EXPECT_TRUE(Page().Accelerators.empty());
}

}  // namespace
