/*
 * Checks the login window from its first page load to the start of a game: the retry after a
 * failed load, the logout, play addresses, layout and hit tests, the update checker's calls and
 * the AutoRun setting. The tests play the web page through LoginView(), reporting loads, failures
 * and lost processes, and read the window's reaction from the recorded Navigations, the label and
 * the browser's bounds. Reactions may be immediate, queued until Pump or timed until Advance, and
 * many expectations depend on that difference. Configure has to come before StartLauncher, and
 * StartLauncher before the use of FormLogin or LoginView().
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "core/uPublicConfig.h"
#include "platform/Fpu.h"
#include "platform/Messages.h"
#include "tests/unit/windows/LauncherFixture.h"
#include "windows/LoginAddresses.h"
#include "windows/LoginLayout.h"
#include "windows/uFormMain.h"

namespace {

// Compared character for character with the first navigation, and used afterwards to count the
// retries.
constexpr const char* kLoginUrl = "http://site.test/wg/launcher/&version=1000";
constexpr const char* kLoadingText = "正在為您加載資源，請稍後...";
constexpr const char* kErrorText = "您的網絡出現異常，請檢查，謝謝！";

class FormLoginTest : public LauncherTest {
 protected:
  HeadlessWindow& Login() { return WindowOf(*FormLogin); }
  TRect BrowserBounds() { return FormLogin->browser.BoundsRect(); }
  TRect Placed(const TControl& control) { return control.BoundsRect(); }
  // Counts exact matches in the view's whole history. The history is not cleared between steps, so
  // tests compare with a running total or an earlier count.
  int NavigationsTo(const std::string& url) {
    int count = 0;
    for (const std::string& n : LoginView().Navigations) {
      count += n == url;
    }
    return count;
  }
  // Works from the label's present size, so it also holds after a change of caption: a longer or
  // shorter text has to be centred anew.
  void ExpectLabelCentred() {
    const TLabel& label = FormLogin->lblNavigateInfos;
    TPoint expected =
        login_layout::CenteredIn(login_layout::BrowserRect, {label.Width(), label.Height()});
    EXPECT_EQ((TPoint{label.Left(), label.Top()}), expected);
  }
};

TEST_F(FormLoginTest, CreationLoadsTheLoginPageBehindTheStatusText) {
  StartLauncher();
  EXPECT_EQ(Login().Caption(), "星樂霧港奇兵錄");
  EXPECT_TRUE(Login().Borderless());
  EXPECT_TRUE(Login().ColorKeyEnabled());
  EXPECT_EQ(Login().ColorKey(), 0x1A7085u);
  // The form's own colour equals the colour key, which is what makes its background drop out.
  // Changing one without the other would leave a solid rectangle over the artwork.
  EXPECT_EQ(FormLogin->Color(), 0x1A7085u);
  EXPECT_FALSE(Login().StayOnTop());
  EXPECT_EQ(Login().Style() & 0xA0000u, 0xA0000u);
  EXPECT_EQ(LoginView().Navigations, (std::vector<std::string>{kLoginUrl}));
  EXPECT_FALSE(FormLogin->NavigateError());
  EXPECT_FALSE(FormLogin->NavigateSuccess());

  // Until a page has loaded the browser keeps its size but lies at negative coordinates. Its
  // visible place runs from (403, 223) to (925, 511); mirrored through the origin this gives -925,
  // -511, -403, -223, still 522 x 288.
  EXPECT_EQ(BrowserBounds(), (TRect{-925, -511, -403, -223}));
  const TBrowserSettings& settings = LoginView().Settings;
  EXPECT_TRUE(settings.Silent);
  EXPECT_TRUE(settings.UserInterfaceOptions.DisableTextSelect);
  EXPECT_TRUE(settings.UserInterfaceOptions.DontUseScrollBars);
  EXPECT_TRUE(settings.DisabledPopupMenus.rcmAll);
  EXPECT_EQ(settings.DisableCtrlShortcuts, "N");

  const TLabel& label = FormLogin->lblNavigateInfos;
  EXPECT_EQ(label.Caption(), kLoadingText);
  EXPECT_EQ(label.Font().Name(), "微软雅黑");
  EXPECT_EQ(label.Font().Height(), -21);
  EXPECT_EQ(label.Font().Color(), clYellow);
  EXPECT_EQ(label.Color(), 0x081025u);
  EXPECT_GT(label.Width(), 0);
  ExpectLabelCentred();
  // Looks one pixel inside the label's corner. The label's background must differ from the colour
  // key, or the text would stand on a hole in the window. The mask drops the byte above the three
  // colour bytes.
  EXPECT_EQ(Login().PixelAt(label.Left() + 1, label.Top() + 1) & 0xFFFFFF, 0x081025u)
      << "the label covers the colour key";
  EXPECT_EQ(Login().PixelAt(5, 5), 0x1A7085u) << "the rest is the colour key";
#if defined(__i386__) || defined(__x86_64__)
  // Bit 6 of the x87 control word is reserved and reads as 1.
  EXPECT_EQ(FpuControlWord() & ~0x40, 0x133F);
#endif
}

TEST_F(FormLoginTest, TheTopMostSettingKeepsTheLoginWindowAboveAll) {
  // The setting is written before the start because the window takes its stay-on-top state from it
  // when it is created.
  Configure({{"TopMost", "1"}});
  StartLauncher();
  EXPECT_TRUE(Login().StayOnTop());
}

TEST_F(FormLoginTest, ButtonsSitInTheirRectanglesWithTheHandCursor) {
  StartLauncher();
  // Refers to the real button; `hover` tells whether it has a picture for the mouse being over it.
  struct Expected {
    TSQButton& button;
    TRect rect;
    bool hover;
  };
  // Minimise and close have no picture of their own for hovering, the four page buttons do.
  const Expected buttons[] = {
      {FormLogin->imgMin, login_layout::MinRect, false},
      {FormLogin->imgClose, login_layout::CloseRect, false},
      {FormLogin->imgHomePage, login_layout::HomePageRect, true},
      {FormLogin->imgPay, login_layout::PayRect, true},
      {FormLogin->imgBbs, login_layout::BbsRect, true},
      {FormLogin->imgService, login_layout::ServiceRect, true},
  };
  for (const Expected& e : buttons) {
    EXPECT_EQ(Placed(e.button), e.rect);
    EXPECT_EQ(e.button.Cursor(), TCursor::HandPoint);
    // The picture is exactly as large as the button's rectangle, so it is shown without scaling or
    // clipping.
    EXPECT_EQ(e.button.PictureNormal().Width(), e.rect.Width());
    EXPECT_EQ(e.button.PictureNormal().Height(), e.rect.Height());
    EXPECT_EQ(e.button.PictureMouseOver().HasGraphic(), e.hover);
  }
}

// The expected addresses are built from SiteBase at run time, so the test holds for whatever site
// is configured. The settings must be loaded before the first comparison.
TEST(LoginAddressesTest, EveryAddressDerivesFromTheSiteSettings) {
  // The fixture's lander.ini is not needed: the settings are read as they are.
  LoadLanderConfig();
  EXPECT_EQ(PlayUrlMark(), SiteBase + "/play_games/launcher/server/wg/");
  EXPECT_EQ(LogoutUrl(), SiteBase + "/login/logout/?forward=/wg/launcher/");
  EXPECT_EQ(LauncherPageUrl(), SiteBase + "/wg/launcher/");
  EXPECT_EQ(HomePageUrl(), SiteBase + "/wg/");
  EXPECT_EQ(PayPageUrl(), SiteBase + "/pay_tw/");
  EXPECT_EQ(ServicePageUrl(), SiteBase + "/service/");
  // The forum does not hang on SiteBase: its whole address is a setting of its own.
  EXPECT_EQ(BbsPageUrl(), ForumPageUrl);
}

TEST_F(FormLoginTest, TheFirstCompletedLoadShowsTheBrowserOverTheStatusText) {
  StartLauncher();
  // PageNavigates returns true when the launcher cancels the navigation. The login page itself
  // must go through.
  EXPECT_FALSE(LoginView().PageNavigates(kLoginUrl));
  EXPECT_TRUE(FormLogin->NavigateSuccess());
  EXPECT_EQ(BrowserBounds(), login_layout::BrowserRect);
  // The new place must reach the native web view as well; moving only the control would leave the
  // page out of sight.
  EXPECT_EQ(Login().NativeChildren().at(&LoginView()).Bounds, login_layout::BrowserRect);
}

TEST_F(FormLoginTest, AFailedFirstLoadShowsTheErrorAndRetriesEvery5000Ms) {
  StartLauncher();
  // A failure before the first success sets the error flag and text at once, while the stop waits
  // in the message queue.
  LoginView().PageFails(kLoginUrl, NavigateStatus::CannotConnect);
  EXPECT_TRUE(FormLogin->NavigateError());
  EXPECT_EQ(FormLogin->lblNavigateInfos.Caption(), kErrorText);
  ExpectLabelCentred();
  EXPECT_EQ(LoginView().Stops, 0) << "the retry message is posted, not sent";
  Pump();
  EXPECT_EQ(LoginView().Stops, 1);

  // 4999 ms and one more pin the retry to exactly 5000 ms after the failure.
  app.Backend().Advance(4999);
  EXPECT_EQ(NavigationsTo(kLoginUrl), 1);
  app.Backend().Advance(1);
  EXPECT_EQ(NavigationsTo(kLoginUrl), 2);
  // The retry clears the error flag but keeps the error text and the hidden browser, so
  // NavigateError means that the latest attempt has failed and not that the error text is showing.
  EXPECT_FALSE(FormLogin->NavigateError());
  EXPECT_EQ(FormLogin->lblNavigateInfos.Caption(), kErrorText) << "until a load succeeds";
  EXPECT_EQ(BrowserBounds(), login_layout::OutOfSight(login_layout::BrowserRect));

  // Still failing: another round, with no end.
  LoginView().PageFails(kLoginUrl, 500);
  Pump();
  // The second failure was an HTTP status instead of a failed connection; it leads to the same
  // 5000 ms retry.
  app.Backend().Advance(5000);
  EXPECT_EQ(NavigationsTo(kLoginUrl), 3);

  EXPECT_FALSE(LoginView().PageNavigates(kLoginUrl));
  EXPECT_EQ(BrowserBounds(), login_layout::BrowserRect);
  // 20000 ms would be enough for four more retries, so the unchanged count proves that success
  // stopped the timer.
  app.Backend().Advance(20000);
  EXPECT_EQ(NavigationsTo(kLoginUrl), 3);
}

// A page lost with its web process (a crash, the out-of-memory killer, or a
// stuck game page's process ended) is a failed load again, also after it had
// shown: the error text, then the retry until the page is back.
TEST_F(FormLoginTest, ALostLoginPageShowsTheErrorUntilTheRetryBringsItBack) {
  StartLauncher();
  LoginView().PageNavigates(kLoginUrl);
  // Leaves a logout pending when the process ends. If that note survived, the next completed load
  // would send the browser on to the launcher page; the last expectation of this test rules it
  // out.
  LoginView().PageStartsNavigation("http://site.test/login/logout/?forward=/wg/launcher/");
  // The second round starts from a page that has come back, so a loss is handled more than once in
  // the same session.
  for (TWebProcessEnd end : {TWebProcessEnd::Crashed, TWebProcessEnd::Unresponsive}) {
    LoginView().PageProcessGone(end);
    // The window returns to its state before the first load. Otherwise the failure reported
    // further down would be left to the page and no retry would follow.
    EXPECT_FALSE(FormLogin->NavigateSuccess());
    EXPECT_EQ(FormLogin->lblNavigateInfos.Caption(), kErrorText);
    ExpectLabelCentred();
    EXPECT_EQ(BrowserBounds(), login_layout::OutOfSight(login_layout::BrowserRect));
    Pump();
    // The earlier round has already added navigations, so the count is taken afresh.
    const int before = NavigationsTo(kLoginUrl);
    app.Backend().Advance(5000);
    EXPECT_EQ(NavigationsTo(kLoginUrl), before + 1);
    LoginView().PageFails(kLoginUrl, NavigateStatus::CannotConnect);
    Pump();
    app.Backend().Advance(5000);
    EXPECT_EQ(NavigationsTo(kLoginUrl), before + 2) << "retried until it loads";
    EXPECT_FALSE(LoginView().PageNavigates(kLoginUrl));
    EXPECT_EQ(BrowserBounds(), login_layout::BrowserRect);
  }
  EXPECT_EQ(NavigationsTo("http://site.test/wg/launcher/"), 0)
      << "the logout the lost page had started is not finished on the new one";
}

TEST_F(FormLoginTest, TwoErrorsBeforeTheRetryLeaveOnePendingRetry) {
  StartLauncher();
  LoginView().PageFails(kLoginUrl, NavigateStatus::CannotConnect);
  Pump();
  app.Backend().Advance(2000);
  // The failing address is another one than the login page's, yet before the first success it
  // counts as an error too. The retry still goes to the login page.
  LoginView().PageFails("http://site.test/frame", 404);
  Pump();
  // The first error's timer would have fired at 5000 ms. The second error at 2000 ms moves the
  // retry to 7000 ms: nothing at 6999, one navigation a millisecond later.
  app.Backend().Advance(4999);
  EXPECT_EQ(NavigationsTo(kLoginUrl), 1) << "the second error restarted the timer";
  app.Backend().Advance(1);
  EXPECT_EQ(NavigationsTo(kLoginUrl), 2);
  // Two timers side by side would show up here as a further navigation.
  app.Backend().Advance(10000);
  EXPECT_EQ(NavigationsTo(kLoginUrl), 2);
}

TEST_F(FormLoginTest, TheEnginesErrorPageCompletingChangesNothing) {
  StartLauncher();
  LoginView().PageFails(kLoginUrl, NavigateStatus::CannotConnect);
  // The engine reports its own error page as completed. Taking that for a success would bring the
  // browser into view with the engine's page and end the retries.
  EXPECT_FALSE(LoginView().PageNavigates("about:neterror"));
  EXPECT_FALSE(FormLogin->NavigateSuccess());
  EXPECT_EQ(BrowserBounds(), login_layout::OutOfSight(login_layout::BrowserRect));
}

TEST_F(FormLoginTest, ErrorsAfterTheFirstLoadAreLeftToThePage) {
  StartLauncher();
  LoginView().PageNavigates(kLoginUrl);
  // Once the login page has loaded, a failure inside it changes neither flag nor text, starts no
  // timer and does not stop the view, since that would take a working page from the player.
  LoginView().PageFails("http://site.test/broken", 404);
  Pump();
  EXPECT_FALSE(FormLogin->NavigateError());
  EXPECT_EQ(FormLogin->lblNavigateInfos.Caption(), kLoadingText);
  EXPECT_EQ(app.Backend().ActiveTimers(), 0u);
  EXPECT_EQ(LoginView().Stops, 0);
}

// `recognised` tells whether the address counts as the logout and so leads back to the launcher
// page.
struct LogoutCase {
  std::string url;
  bool recognised;
};

void PrintTo(const LogoutCase& c, std::ostream* os) {
  *os << c.url;
}

class LogoutTest : public FormLoginTest, public ::testing::WithParamInterface<LogoutCase> {};

// The logout is handled in two steps: the start of the navigation is remembered, and the launcher
// page is requested when that load has ended.
TEST_P(LogoutTest, OnlyTheExactLogoutUrlBringsBackTheLauncherPageOnceThePlatformHasIt) {
  StartLauncher();
  LoginView().PageNavigates(kLoginUrl);
  EXPECT_FALSE(LoginView().PageStartsNavigation(GetParam().url)) << "the logout itself goes on";
  EXPECT_EQ(LoginView().Navigations, (std::vector<std::string>{kLoginUrl}))
      << "a navigation now would cancel the logout before the platform sees it";
  LoginView().PageLoaded(GetParam().url);
  std::vector<std::string> expected = {kLoginUrl};
  if (GetParam().recognised) {
    expected.push_back("http://site.test/wg/launcher/");
  }
  EXPECT_EQ(LoginView().Navigations, expected);
  // The launcher page's own load must not count as the end of another logout, or the page would be
  // requested again and again.
  LoginView().PageLoaded("http://site.test/wg/launcher/");
  EXPECT_EQ(LoginView().Navigations, expected) << "one launcher page per logout";
}

// The address is compared as a whole and with its case. An extra parameter, a fragment, another
// forward target or a host in capitals makes it an ordinary page.
INSTANTIATE_TEST_SUITE_P(
    Urls, LogoutTest,
    ::testing::Values(LogoutCase{"http://site.test/login/logout/?forward=/wg/launcher/", true},
                      LogoutCase{"http://site.test/login/logout/?forward=/wg/launcher/&x=1", false},
                      LogoutCase{"http://site.test/login/logout/?forward=/wg/launcher/#top", false},
                      LogoutCase{"http://site.test/login/logout/?forward=/wg/", false},
                      LogoutCase{"http://SITE.test/login/logout/?forward=/wg/launcher/", false},
                      LogoutCase{"http://site.test/wg/", false}));

TEST_F(FormLoginTest, ALogoutThatEndsOnTheLauncherPageOrFailsStillEndsThere) {
  const std::string logout = "http://site.test/login/logout/?forward=/wg/launcher/";
  const std::string launcher = "http://site.test/wg/launcher/";
  StartLauncher();
  LoginView().PageNavigates(kLoginUrl);
  LoginView().PageStartsNavigation(logout);
  // The load ends on the launcher page and not on the logout address. That settles the pending
  // logout with no navigation of the launcher's own.
  LoginView().PageLoaded(launcher);
  EXPECT_EQ(NavigationsTo(launcher), 0) << "the platform forwarded the logout there itself";

  LoginView().PageStartsNavigation(logout);
  // A failed logout also counts as ended, and the launcher page is requested at once, without
  // Pump. The load after it adds no second request.
  LoginView().PageFails(logout, NavigateStatus::CannotConnect);
  EXPECT_EQ(NavigationsTo(launcher), 1);
  LoginView().PageLoaded(launcher);
  EXPECT_EQ(NavigationsTo(launcher), 1);
}

// The corner reaches 6 pixels in from the right and bottom edges and wins over them; the edges
// alone reach 4. With 7 pixels from the right and 6 from the bottom a point is in neither zone.
// The left and top edges do not resize, so (100, 50) stays Client.
TEST(LoginHitTest, EdgesAndCornerOfTheWindow) {
  const TRect window = TRect::FromSize(100, 50, 1024, 768);
  const int right = window.Right;
  const int bottom = window.Bottom;
  struct Case {
    TPoint cursor;
    int expected;
  };
  const Case cases[] = {
      {{right - 1, bottom - 1}, HitTest::BottomRight},
      {{right - 6, bottom - 6}, HitTest::BottomRight},
      {{right - 5, bottom - 5}, HitTest::BottomRight},
      {{right - 7, bottom - 6}, HitTest::Client},
      {{right - 6, bottom - 7}, HitTest::Client},
      {{right - 7, bottom - 4}, HitTest::Bottom},
      {{right - 4, bottom - 7}, HitTest::Right},
      {{right - 4, 60}, HitTest::Right},
      {{right - 5, 60}, HitTest::Client},
      {{200, bottom - 4}, HitTest::Bottom},
      {{200, bottom - 5}, HitTest::Client},
      {{100, 50}, HitTest::Client},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(login_layout::HitTest(HitTest::Client, c.cursor, window), c.expected)
        << c.cursor.X - window.Left << "," << c.cursor.Y - window.Top;
  }
}

TEST_F(FormLoginTest, TheWindowAnswersHitTestsWithItsScreenRectangle) {
  StartLauncher();
  FormLogin->SetBounds(100, 50, 1024, 768);
  // The message carries screen coordinates packed into one value, not coordinates inside the
  // window.
  auto hit = [](int x, int y) {
    return Application().SendMessage(FormLogin->Handle(), Msg::NcHitTest, 0, PointToLParam(x, y));
  };
  // The window ends at (1124, 818), so this is its last pixel. Below, 1120 and 814 are the first
  // positions of the 4 pixel edges.
  EXPECT_EQ(hit(1123, 817), HitTest::BottomRight);
  EXPECT_EQ(hit(1120, 100), HitTest::Right);
  EXPECT_EQ(hit(500, 814), HitTest::Bottom);
  EXPECT_EQ(hit(500, 400), HitTest::Client);
  // This point lies outside the window, whose answer must stay Nowhere and not turn into Client.
  EXPECT_EQ(hit(20, 20), HitTest::Nowhere);
}

TEST(CenterNavigateInfoTest, HalvesRoundToEven) {
  const TRect area = login_layout::BrowserRect;
  // Content as large as the area gets the area's own corner.
  EXPECT_EQ(login_layout::CenteredIn(area, {522, 288}), (TPoint{403, 223}));
  EXPECT_EQ(login_layout::CenteredIn(area, {300, 20}), (TPoint{403 + 111, 223 + 134}));
  // (522 - 301) / 2 = 110.5 -> 110; (288 - 21) / 2 = 133.5 -> 134.
  EXPECT_EQ(login_layout::CenteredIn(area, {301, 21}), (TPoint{403 + 110, 223 + 134}));
  // (522 - 299) / 2 = 111.5 -> 112; (288 - 19) / 2 = 134.5 -> 134.
  EXPECT_EQ(login_layout::CenteredIn(area, {299, 19}), (TPoint{403 + 112, 223 + 134}));
  // Larger content gets a negative offset, (522 - 600) / 2 = -39 and (288 - 300) / 2 = -6, and
  // sticks out equally on both sides.
  EXPECT_EQ(login_layout::CenteredIn(area, {600, 300}), (TPoint{403 - 39, 223 - 6}));
}

TEST_F(FormLoginTest, APressOnTheLoginWindowDragsTheBackWindowUnderIt) {
  StartLauncher();
  FormLogin->SetBounds(210, 0, 1024, 768);
  FormBack->SetBounds(0, 0, FormBack->Width(), FormBack->Height());
  // Placed after the back window, because moving the back window carries the login window along to
  // its corner.
  FormLogin->SetBounds(210, 0, 1024, 768);
  int drags = WindowOf(*FormBack).MoveDrags();
  Login().SimulateMouseDown(TMouseButton::Right, {20, 20});
  // The back window jumps under the login window and the drag is started on it, which then carries
  // the login window. A drag of the login window itself would pull the two apart.
  EXPECT_EQ(FormBack->WindowRect().TopLeft(), (TPoint{210, 0}));
  EXPECT_EQ(WindowOf(*FormBack).MoveDrags(), drags + 1);
  EXPECT_EQ(Login().MoveDrags(), 0);
}

TEST_F(FormLoginTest, MinimiseTakesTheBackWindowDown) {
  StartLauncher();
  // Five pixels inside the button's rectangle, in the login window's own coordinates.
  Login().SimulateClick({login_layout::MinRect.Left + 5, login_layout::MinRect.Top + 5});
  // The back window is the one to minimise: it owns the login window and holds the taskbar entry.
  EXPECT_EQ(FormBack->WindowState(), TWindowState::Minimized);
  EXPECT_FALSE(Application().Terminated());
}

TEST_F(FormLoginTest, CloseEndsTheApplication) {
  StartLauncher();
  Login().SimulateClick({login_layout::CloseRect.Left + 5, login_layout::CloseRect.Top + 5});
  EXPECT_TRUE(Application().Terminated());
}

TEST_F(FormLoginTest, TheUpdateCheckerClosesTheApplicationThroughCloseApp) {
  StartLauncher();
  // The update checker reaches the login window through this interface, so the call is made the
  // same way here.
  static_cast<IUpdateWindows&>(*FormLogin).CloseApp();
  EXPECT_TRUE(Application().Terminated());
}

// What else happens to the launcher windows before and while the update
// checker has them hidden (a failed download shows them again).
enum class Step { Nothing, StartAGame, HideToTheTray, PlayAGameAndStartAnother };

// `before` takes place ahead of HideLauncher and `meanwhile` between HideLauncher and
// ShowLauncher; `shownAgain` is the visibility expected of both launcher windows at the end.
struct UpdateHideCase {
  const char* name;
  Step before;
  Step meanwhile;
  bool shownAgain;
};

void PrintTo(const UpdateHideCase& c, std::ostream* os) {
  *os << c.name;
}

class UpdateHideTest : public FormLoginTest, public ::testing::WithParamInterface<UpdateHideCase> {
 protected:
  // Needs a started launcher with its login page loaded, since a game is started by letting that
  // page navigate to a play address.
  void Do(Step step) {
    switch (step) {
      case Step::Nothing:
        return;
      case Step::StartAGame:
        LoginView().PageNavigates("http://site.test/play_games/launcher/server/wg/?sid=1");
        Pump();
        return;
      case Step::HideToTheTray:
        Application().SendMessage(FormBack->Handle(), Msg::SysCommand, 0, 0);
        return;
      case Step::PlayAGameAndStartAnother:
        // A game window that closes shows both windows; the next game hides them.
        FormLogin->Show();
        FormBack->Show();
        // Leaves both windows hidden just as the checker had left them, but now on account of the
        // game. Looking at visibility alone, ShowLauncher could not tell this from its own hiding.
        Do(Step::StartAGame);
        return;
    }
  }
};

TEST_P(UpdateHideTest, TheCheckerShowsAgainOnlyWhatItHidItselfAndNobodyShowedSince) {
  const UpdateHideCase& c = GetParam();
  StartLauncher();
  LoginView().PageNavigates(kLoginUrl);
  Do(c.before);
  // Null unless the `before` step started a game; a game started later is not followed through
  // this pointer.
  const TFormMain* game = FormMain;
  // The number of shows is noted because a visible game window that is shown once more would look
  // unchanged.
  const std::size_t gameShows = game != nullptr ? WindowOf(*game).ShowCalls().size() : 0;
  auto& windows = static_cast<IUpdateWindows&>(*FormLogin);

  windows.HideLauncher();
  EXPECT_FALSE(Login().IsVisible());
  EXPECT_FALSE(WindowOf(*FormBack).IsVisible());
  Do(c.meanwhile);
  windows.ShowLauncher();
  Pump();
  EXPECT_EQ(Login().IsVisible(), c.shownAgain);
  EXPECT_EQ(WindowOf(*FormBack).IsVisible(), c.shownAgain);
  if (game != nullptr) {
    EXPECT_TRUE(WindowOf(*game).IsVisible());
    EXPECT_EQ(WindowOf(*game).ShowCalls().size(), gameShows) << "the game window is left alone";
  }
}

// In the game and tray cases the windows are hidden before the checker acts, so it has hidden
// nothing that it may show again.
INSTANTIATE_TEST_SUITE_P(
    Situations, UpdateHideTest,
    ::testing::Values(UpdateHideCase{"launcher on screen", Step::Nothing, Step::Nothing, true},
                      UpdateHideCase{"game running", Step::StartAGame, Step::Nothing, false},
                      UpdateHideCase{"launcher in the tray", Step::HideToTheTray, Step::Nothing,
                                     false},
                      UpdateHideCase{"shown and hidden again meanwhile", Step::Nothing,
                                     Step::PlayAGameAndStartAnother, false}));

// The login window keeps the update's progress window for the checker: it
// opens on request, shows each report, passes a cancel on and closes.
TEST_F(FormLoginTest, TheUpdateProgressWindowOpensShowsReportsAndClosesForTheChecker) {
  StartLauncher();
  auto& windows = static_cast<IUpdateWindows&>(*FormLogin);
  // Searches the open forms anew on each call, so no pointer to a closed window is kept. Null
  // means that no progress window is open.
  const auto progressWindow = [] {
    TFormUpdateProgress* found = nullptr;
    for (TForm* form : Application().Forms()) {
      found = found ? found : dynamic_cast<TFormUpdateProgress*>(form);
    }
    return found;
  };
  int cancels = 0;

  windows.UpdateProgress({1024, 2048, 0});
  EXPECT_EQ(progressWindow(), nullptr) << "a report alone opens nothing";
  windows.ShowProgress([&] { ++cancels; });
  ASSERT_NE(progressWindow(), nullptr);
  EXPECT_TRUE(WindowOf(*progressWindow()).IsVisible());
  windows.UpdateProgress({1024, 2048, 0});
  EXPECT_EQ(progressWindow()->lblReceived.Caption(), "1.0 KB / 2.0 KB");
  // The player's attempt to close the window is passed on as a cancel; the checker is the one that
  // closes it through CloseProgress.
  WindowOf(*progressWindow()).SimulateCloseRequest();
  EXPECT_EQ(cancels, 1);
  windows.CloseProgress();
  Pump();
  EXPECT_EQ(progressWindow(), nullptr);
  // A report that arrives after the window was closed must be dropped and not open it again.
  windows.UpdateProgress({2048, 2048, 0});
  EXPECT_EQ(progressWindow(), nullptr);
}

TEST_F(FormLoginTest, TheHideCommandHidesOnlyTheLoginWindowWithAnIconOfItsOwn) {
  StartLauncher();
  // The same command on the back window hides both windows. Sent to the login window it leaves the
  // back window alone, and the icon belongs to the login window's own handle.
  Application().SendMessage(FormLogin->Handle(), Msg::SysCommand, 0, 0);
  EXPECT_FALSE(Login().IsVisible());
  EXPECT_TRUE(Login().ExStyle() & ExStyle::ToolWindow);
  EXPECT_EQ(FormLogin->WindowState(), TWindowState::Minimized);
  ASSERT_NE(fakes->Icon(FormLogin->Handle()), nullptr);
  EXPECT_EQ(fakes->Icon(FormLogin->Handle())->Tip, "單擊左鍵或右鍵");
  EXPECT_TRUE(WindowOf(*FormBack).IsVisible());
  EXPECT_FALSE(FormBack->IsBarIcon());
}

// `autoRun` is the text of the setting, and `arguments` is the command line it is combined with.
struct AutoRunCase {
  std::string autoRun;
  std::vector<std::string> arguments;
  // AutoRun 1: the page's first load brings the launcher back from the tray.
  bool restoredOnLoad;
};

void PrintTo(const AutoRunCase& c, std::ostream* os) {
  *os << "AutoRun=" << c.autoRun;
  for (const std::string& argument : c.arguments) {
    *os << " " << argument;
  }
}

class AutoRunTest : public FormLoginTest, public ::testing::WithParamInterface<AutoRunCase> {};

TEST_P(AutoRunTest, AStartFromTheSessionFollowsTheAutoRunSetting) {
  const AutoRunCase& c = GetParam();
  Configure({{"AutoRun", c.autoRun}}, c.arguments);
  StartLauncher();
  app.Backend().Advance(20);
  // The same rule as for the back window: the exact switch as first argument. "/Autorun" is
  // therefore an ordinary start, whatever the setting says.
  bool autorun = !c.arguments.empty() && c.arguments[0] == "/autorun";
  EXPECT_EQ(FormBack->IsBarIcon(), autorun);
  EXPECT_FALSE(Login().IsVisible() && autorun);

  // The first completed load is the moment at which AutoRun 1 brings the launcher back; until then
  // it behaves like the other settings.
  LoginView().PageNavigates(kLoginUrl);
  Pump();
  EXPECT_EQ(Login().IsVisible(), !autorun || c.restoredOnLoad);
  EXPECT_EQ(WindowOf(*FormBack).IsVisible(), !autorun || c.restoredOnLoad);
  EXPECT_EQ(FormBack->IsBarIcon(), autorun && !c.restoredOnLoad);
}

// Without the switch the windows stay visible under settings 0 and 1. With it, setting 1 restores
// them on the first load, while 0 and 2 leave them in the notification area.
INSTANTIATE_TEST_SUITE_P(Settings, AutoRunTest,
                         ::testing::Values(AutoRunCase{"0", {}, false}, AutoRunCase{"1", {}, false},
                                           AutoRunCase{"0", {"/autorun"}, false},
                                           AutoRunCase{"1", {"/autorun"}, true},
                                           AutoRunCase{"2", {"/autorun"}, false},
                                           AutoRunCase{"1", {"/Autorun"}, false}));

TEST_F(FormLoginTest, WithAutoRun2TheLoginWindowHidesOnceMoreAfter10Ms) {
  Configure({{"AutoRun", "2"}}, {"/autorun", "/setuprun"});
  StartLauncher();
  // The back window's own rule stays out ("/setuprun"): this is the login's.
  EXPECT_TRUE(FormBack->IsBarIcon());
  EXPECT_TRUE(Login().IsVisible()) << "its first show goes on after the hide command";
  // 9 ms and one more pin the second hide to 10 ms. The delay lets the first show finish; a hide
  // during it would be undone. The timer must be gone afterwards.
  app.Backend().Advance(9);
  EXPECT_TRUE(Login().IsVisible());
  app.Backend().Advance(1);
  EXPECT_FALSE(Login().IsVisible());
  EXPECT_EQ(app.Backend().ActiveTimers(), 0u);
}

}  // namespace

// `captured` tells whether the launcher takes the address for itself, cancels the navigation and
// opens a game window.
struct PlayCase {
  std::string url;
  bool captured;
};

void PrintTo(const PlayCase& c, std::ostream* os) {
  *os << c.url;
}

class PlayUrlTest : public FormLoginTest, public ::testing::WithParamInterface<PlayCase> {};

TEST_P(PlayUrlTest, APlayUrlOnTheSitesOriginStartsTheGame) {
  StartLauncher();
  LoginView().PageNavigates(kLoginUrl);
  // The variable is global, so it is emptied first; otherwise an address left from before could
  // hide a wrong result in the cases that are not captured.
  GamePlayUrl.clear();
  bool cancelled = LoginView().PageNavigates(GetParam().url);
  // The game window is opened through the message queue, after the navigation callback has
  // returned its answer.
  Pump();
  EXPECT_EQ(cancelled, GetParam().captured);
  EXPECT_EQ(FormMain != nullptr, GetParam().captured);
  // A capture also refreshes the login page once, and the address is handed over whole, including
  // what precedes the play mark.
  EXPECT_EQ(LoginView().Refreshes, GetParam().captured ? 1 : 0);
  EXPECT_EQ(GamePlayUrl, GetParam().captured ? GetParam().url : "");
  EXPECT_EQ(Login().IsVisible(), !GetParam().captured);
  EXPECT_EQ(WindowOf(*FormBack).IsVisible(), !GetParam().captured);
  if (FormMain != nullptr) {
    EXPECT_TRUE(WindowOf(*FormMain).IsVisible());
    // Without an owner the game window does not depend on the launcher windows, which are hidden
    // while it is open.
    EXPECT_EQ(WindowOf(*FormMain).Owner(), nullptr);
  }
}

// Two conditions must both hold. The address must have the site's own origin: scheme and host may
// differ in case, but another scheme, port or host, or the site's name used as a prefix or before
// an "@", does not count. It must also contain the play mark in its exact case, at the start of
// the path or further on. The host may end at "?" as well as at "/".
INSTANTIATE_TEST_SUITE_P(
    Urls, PlayUrlTest,
    ::testing::Values(
        PlayCase{"http://site.test/play_games/launcher/server/wg/?sid=2", true},
        PlayCase{"http://site.test/play_games/launcher/server/wg/", true},
        // The platform's own redirect carries the mark further on: captured whole.
        PlayCase{"http://site.test/redirect?to=http://site.test/play_games/launcher/server/wg/",
                 true},
        PlayCase{"http://site.test?to=http://site.test/play_games/launcher/server/wg/", true},
        PlayCase{"HTTP://SITE.test/r?to=http://site.test/play_games/launcher/server/wg/", true},
        // A foreign page, or a frame of one, that names the platform's play page is not it.
        PlayCase{"http://cdn.test/r?to=http://site.test/play_games/launcher/server/wg/?sid=1",
                 false},
        PlayCase{
            "https://elsewhere.test/phish?next=http://site.test/play_games/launcher/server/wg/",
            false},
        PlayCase{"http://site.test.elsewhere.test/?http://site.test/play_games/launcher/server/wg/",
                 false},
        PlayCase{"http://site.test@elsewhere.test/?http://site.test/play_games/launcher/server/wg/",
                 false},
        PlayCase{"http://site.test:8080/?http://site.test/play_games/launcher/server/wg/", false},
        PlayCase{"https://site.test/?http://site.test/play_games/launcher/server/wg/", false},
        PlayCase{"http://site.test/PLAY_GAMES/launcher/server/wg/?sid=2", false},
        PlayCase{"http://site.test/play_games/launcher/server/?sid=2", false},
        PlayCase{"http://other.test/play_games/launcher/server/wg/?sid=2", false},
        // The game window would load these itself, past the engine's rules.
        PlayCase{"file:///etc/passwd?http://site.test/play_games/launcher/server/wg/", false},
        PlayCase{"javascript:1//http://site.test/play_games/launcher/server/wg/", false},
        PlayCase{"HTTPS://cdn.test/?http://site.test/play_games/launcher/server/wg/", false}));

TEST_F(FormLoginTest, EveryServerChoiceOpensAnotherGameWindow) {
  StartLauncher();
  LoginView().PageNavigates(kLoginUrl);
  const std::string first = "http://site.test/play_games/launcher/server/wg/?sid=1";
  const std::string second = "http://site.test/play_games/launcher/server/wg/?sid=3";
  ASSERT_TRUE(LoginView().PageNavigates(first));
  Pump();
  TFormMain* firstGame = FormMain;
  ASSERT_NE(firstGame, nullptr);
  EXPECT_EQ(GamePlayUrl, first);
  // Closing the game shows both launcher windows again, and Pump completes it before the next
  // server is chosen.
  FormMain->Close();
  Pump();
  EXPECT_TRUE(Login().IsVisible());
  EXPECT_TRUE(WindowOf(*FormBack).IsVisible());

  ASSERT_TRUE(LoginView().PageNavigates(second));
  Pump();
  ASSERT_NE(FormMain, nullptr);
  EXPECT_EQ(GamePlayUrl, second);
  // The newest view belongs to the second game window, and its first navigation must be the new
  // address, not the one of the game before.
  EXPECT_EQ(fakes->LastView()->Navigations.front(), second) << "the new game page";
  EXPECT_FALSE(Login().IsVisible());
}

// A double click on a server link: the second choice arrives while the first
// game window exists. It is cancelled like the first and opens nothing.
TEST_F(FormLoginTest, AServerChoiceWhileAGameWindowIsOpenOpensNoSecondOne) {
  StartLauncher();
  LoginView().PageNavigates(kLoginUrl);
  const std::string first = "http://site.test/play_games/launcher/server/wg/?sid=1";
  ASSERT_TRUE(LoginView().PageNavigates(first));
  // No Pump lies between the two choices, so the second arrives before the messages queued by the
  // first have run. It is still cancelled, or the login view itself would load the game.
  EXPECT_TRUE(LoginView().PageNavigates(first));
  Pump();
  int gameWindows = 0;
  for (TForm* form : Application().Forms()) {
    // Counts the open forms because FormMain can point to one window only and would not reveal a
    // second.
    gameWindows += dynamic_cast<TFormMain*>(form) != nullptr;
  }
  EXPECT_EQ(gameWindows, 1);
  ASSERT_NE(FormMain, nullptr);
  EXPECT_TRUE(WindowOf(*FormMain).IsVisible());
  EXPECT_FALSE(Login().IsVisible());

  // Once that game is closed, the next choice opens a game again.
  FormMain->Close();
  // The closing must be complete before the next choice, which would otherwise be taken for a
  // second click during the old game.
  Pump();
  ASSERT_TRUE(LoginView().PageNavigates(first));
  Pump();
  EXPECT_NE(FormMain, nullptr);
}
