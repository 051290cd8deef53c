#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "core/IniFile.h"
#include "core/uPublicUnit.h"
#include "platform/Utf8Path.h"
#include "popup/PopupHistory.h"
#include "tests/support/headless/FakeBrowserTray.h"
#include "tests/support/headless/HeadlessApp.h"
#include "tests/unit/core/TestHome.h"
#include "windows/uFormWebPopup.h"

namespace {

constexpr const char* kUrl = "http://site.test/popup/7.html";

// One announcement window on a 1366 x 768 screen whose work area ends at
// 1366,728, with the fake web engine.
class FormWebPopupTest : public testing::Test {
 protected:
  FormWebPopupTest() {
    auto children = std::make_unique<FakeNativeChildren>();
    fakes_ = children.get();
    app.Backend().SetNativeChildFactory(std::move(children));
    app.Backend().SetScreen({0, 0, 1366, 768}, {0, 0, 1366, 728});
    std::filesystem::remove(PathFromUtf8(IniFilePath(false)));
  }

  TFormWebPopup& Open(const std::string& url, std::int32_t delay, std::int32_t id = 7) {
    holder_ = NewFormWebPopup();
    // The 600 x 400 passed here does not become the window's size, which the tests find to be 258
    // x 160.
    holder_->InitPopupParam(url, id, delay, 600, 400);
    app.Pump();
    return *Form();
  }

  TFormWebPopup* Form() const {
    TFormWebPopup* found = nullptr;
    for (TForm* form : Application().Forms()) {
      found = found ? found : dynamic_cast<TFormWebPopup*>(form);
    }
    return found;
  }
  HeadlessWindow& Window() { return HeadlessApp::WindowOf(*Form()); }
  FakeBrowserPeer& Page() { return *fakes_->LastView(); }
  static std::string History() { return ReadPopupHistory(IniFilePath(false)); }
  void Advance(unsigned ms) { app.Backend().Advance(ms); }

  // Tests run side by side: each has a home, and so a history, of its own.
  TestHome home_;
  HeadlessApp app;
  std::unique_ptr<IPopupWindow> holder_;

 private:
  FakeNativeChildren* fakes_ = nullptr;
};

TEST_F(FormWebPopupTest, LoadsOutOfSightThenComesIntoTheCornerWithoutFocusAndIsRecordedOnce) {
  TFormWebPopup& form = Open(kUrl, 0);
  EXPECT_EQ(Page().Navigations, std::vector<std::string>{kUrl});
  EXPECT_EQ(Page().Settings.Silent, false);
  EXPECT_TRUE(Page().Settings.DisabledPopupMenus.rcmAll);
  EXPECT_TRUE(Page().Settings.UserInterfaceOptions.DontUseScrollBars);
  // Placed with its top left at the corner of the work area, so all of it lies beyond that area.
  EXPECT_EQ(Window().Bounds(), TRect::FromSize(1366, 728, 258, 160));
  EXPECT_FALSE(Window().IsVisible()) << "nothing of it is seen while its page loads";
  EXPECT_FALSE(Window().InTaskbar());
  EXPECT_EQ(Window().Owner(), nullptr);
  EXPECT_TRUE(Window().Borderless());
  EXPECT_EQ(History(), "");

  Page().PageNavigates(kUrl);
  // Now the bottom right corner meets the work area's: 1366 - 258 = 1108 and 728 - 160 = 568.
  EXPECT_EQ(Window().Bounds(), TRect::FromSize(1108, 568, 258, 160));
  EXPECT_TRUE(Window().IsVisible());
  EXPECT_TRUE(Window().StayOnTop());
  EXPECT_NE(app.Backend().ActiveWindow(), &Window());
  EXPECT_EQ(History(), "7,");

  Page().PageNavigates("http://site.test/popup/frame.html");
  // Moved away on purpose: if a later load placed the window again, it would jump back to the
  // corner.
  form.SetBounds(0, 0, 258, 160);
  Page().PageNavigates(kUrl);
  EXPECT_EQ(History(), "7,");
  EXPECT_EQ(Window().Bounds(), TRect::FromSize(0, 0, 258, 160));
}

TEST_F(FormWebPopupTest, TheSameIdShownTwiceIsListedTwice) {
  // Seeds the list with the same id, to show that a new entry is appended without a search for
  // duplicates.
  TIniFile(IniFilePath(false)).WriteString("History", "PopupList", "7,");
  Open(kUrl, 0);
  Page().PageNavigates(kUrl);
  EXPECT_EQ(History(), "7,7,");
}

TEST_F(FormWebPopupTest, HidesWhenItsAutoCloseTimeRunsOut) {
  struct Case {
    std::int32_t delay;
    unsigned shownFor;  // 0: until closed
  };
  // The time runs from opening, not from the page's completion. With 5000 the page completes at
  // 4000, the window is still there at 4999 and gone at 5000. A delay of -1 stands for 120000 ms,
  // and 0 sets no limit, tried here up to 600000 ms.
  for (const Case c : {Case{0, 0}, Case{-1, 120000}, Case{5000, 5000}}) {
    SCOPED_TRACE(c.delay);
    Open(kUrl, c.delay);
    Advance(4000);
    Page().PageNavigates(kUrl);
    const unsigned hidesAt = c.shownFor == 0 ? 600000 : c.shownFor;
    Advance(hidesAt - 4000 - 1);
    EXPECT_TRUE(Window().IsVisible());
    Advance(1);
    EXPECT_EQ(Window().IsVisible(), c.shownFor == 0);
    holder_.reset();
  }
}

TEST_F(FormWebPopupTest, APageThatCompletesAfterTheTimeRanOutIsRecordedAndShownUntilTheNextTick) {
  Open(kUrl, 5000);
  Advance(5000);
  EXPECT_FALSE(Window().IsVisible());
  // The page completes only after the window was hidden, and that still shows and records it. The
  // timer keeps running, so the next tick, 10000 ms after opening, hides the window again.
  Page().PageNavigates(kUrl);
  EXPECT_TRUE(Window().IsVisible());
  EXPECT_EQ(Window().Bounds(), TRect::FromSize(1108, 568, 258, 160));
  EXPECT_EQ(History(), "7,");
  Advance(5000);
  EXPECT_FALSE(Window().IsVisible());
}

TEST_F(FormWebPopupTest, ANavigationErrorHidesItUnrecordedUntilAnotherPageCompletes) {
  Open(kUrl, 0);
  Page().PageFails(kUrl, 404);
  EXPECT_FALSE(Window().IsVisible());
  // The error status's own document loads after it.
  Page().PageNavigates(kUrl);
  // The failed address completing afterwards does not count as a success, so the window stays
  // hidden and nothing is recorded.
  EXPECT_FALSE(Window().IsVisible());
  EXPECT_EQ(History(), "");
  // The engine's own error page counts as the first completed load.
  Page().PageNavigates("about:blank");
  EXPECT_TRUE(Window().IsVisible());
  EXPECT_EQ(History(), "7,");
}

TEST_F(FormWebPopupTest, AnAnnouncementWhosePageLostItsProcessHides) {
  Open(kUrl, 0);
  Page().PageNavigates(kUrl);
  ASSERT_TRUE(Window().IsVisible());
  Page().PageProcessGone(TWebProcessEnd::Crashed);
  EXPECT_FALSE(Window().IsVisible());
  EXPECT_EQ(History(), "7,") << "it had been shown";
}

TEST_F(FormWebPopupTest, OnlyWebAddressesAreLoaded) {
  for (const char* url : {"file:///etc/passwd", "javascript:alert(1)", ""}) {
    Open(url, 0);
    // The view exists even for a refused address; it has just not been sent anywhere.
    EXPECT_TRUE(Page().Navigations.empty()) << url;
    EXPECT_FALSE(Window().IsVisible()) << url;
    holder_.reset();
  }
  EXPECT_EQ(History(), "");
  Open(kUrl, 0);
  // True means the navigation was cancelled: the page itself may not go to a local file either,
  // but may go to another web address.
  EXPECT_TRUE(Page().PageNavigates("file:///etc/passwd"));
  EXPECT_FALSE(Page().PageNavigates("https://site.test/other"));
}

TEST_F(FormWebPopupTest, TheCloseMarkHidesItAndTheRestOfTheStripDoesNot) {
  TFormWebPopup& form = Open(kUrl, 0);
  Page().PageNavigates(kUrl);
  // A point on the strip beside the mark: it neither hides the window nor starts a drag.
  Window().SimulateClick({100, 10});
  EXPECT_TRUE(Window().IsVisible());
  EXPECT_EQ(Window().MoveDrags(), 0);
  // The mark is hit 15 px from the right edge of the 258 px wide window.
  Window().SimulateClick({243, 15});
  EXPECT_FALSE(Window().IsVisible());
  // Hidden, not freed: the same form is still in the application's list until its holder goes.
  EXPECT_EQ(Application().Forms().size(), 1u);
  EXPECT_EQ(&form, Form());
}

TEST_F(FormWebPopupTest, FreeingTheHolderFreesTheWindowUnlessTheApplicationDidFirst) {
  Open(kUrl, 0);
  holder_.reset();
  EXPECT_EQ(Form(), nullptr);
  Open(kUrl, 0);
  // Here the application frees the form first, so releasing the holder must not free it a second
  // time.
  Application().FreeForm(*Form());
  holder_.reset();
  EXPECT_EQ(Form(), nullptr);
}

}  // namespace
