/*
 * Checks the update progress window: how it opens, how byte counts and reports are worded, and how
 * it ends. Open creates a holder whose callback counts cancellations, and the tests look the form
 * up in the application's list because the holder does not hand it out. The form lives until the
 * holder is released or the application frees it, whichever comes first, and cancelling merely
 * hides it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "assets/DesignData.h"
#include "platform/Application.h"
#include "tests/support/headless/HeadlessApp.h"
#include "windows/DownloadProgressText.h"
#include "windows/LauncherPictures.h"
#include "windows/uFormUpdateProgress.h"

namespace {

constexpr const char* kTitle = "星樂霧港奇兵錄";
// 64 bits wide, so 5 * 1024 * kMiB, which is 5368709120, does not overflow.
constexpr std::uint64_t kMiB = 1024 * 1024;

// The progress window as the login window opens it, on a 1366 x 768 screen.
class FormUpdateProgressTest : public testing::Test {
 protected:
  FormUpdateProgressTest() {
    app.Backend().SetScreen({0, 0, 1366, 768}, {0, 0, 1366, 728});
    Application().SetTitle(kTitle);
    Application().Icon().SetGraphic(DesignPicture(design::kAppIcon256));
  }

  void Open() {
    holder = std::make_unique<TUpdateProgressWindow>([this] { ++cancels; });
    app.Pump();
  }
  static TFormUpdateProgress* Form() {
    TFormUpdateProgress* found = nullptr;
    for (TForm* form : Application().Forms()) {
      // Keeps the first match; the result stays null when no progress window exists. Window() and
      // CentreOf(Form()->...) dereference it, so they need an open window.
      found = found ? found : dynamic_cast<TFormUpdateProgress*>(form);
    }
    return found;
  }
  HeadlessWindow& Window() { return HeadlessApp::WindowOf(*Form()); }
  static TPoint CentreOf(const TControl& control) {
    const TRect r = control.BoundsRect();
    return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
  }

  HeadlessApp app;
  std::unique_ptr<TUpdateProgressWindow> holder;
  int cancels = 0;
};

TEST_F(FormUpdateProgressTest, OpensCentredOnTopWithTheTitleTheIconAndATaskbarEntryOfItsOwn) {
  Open();
  ASSERT_NE(Form(), nullptr);
  const TRect bounds = Window().Bounds();
  EXPECT_TRUE(Window().IsVisible());
  EXPECT_EQ(bounds.Left, (1366 - bounds.Width()) / 2);
  EXPECT_EQ(bounds.Top, (768 - bounds.Height()) / 2);
  EXPECT_TRUE(Window().StayOnTop());
  EXPECT_EQ(Window().Caption(), kTitle);
  EXPECT_TRUE(Window().HasIcon());
  EXPECT_EQ(Window().Owner(), nullptr) << "the hidden launcher windows do not own it";
  EXPECT_TRUE(Window().InTaskbar());
  EXPECT_FALSE(Window().Borderless()) << "it has a title bar with a close button";
  EXPECT_EQ(Form()->lblTitle.Caption(), "正在下載更新…");
  EXPECT_EQ(Form()->btnCancel.Caption(), "取消");
}

TEST_F(FormUpdateProgressTest, ByteCountsReadInBinaryUnitsWithOneDecimal) {
  struct TCase {
    std::uint64_t Bytes;
    const char* Text;
  };
  // 12897485 / 1048576 is just over 12.3. One byte short of a MiB is 1023.999 KB, which one
  // decimal would round to 1024.0, so the text has to move on to the next unit.
  const TCase cases[] = {
      {0, "0 B"},
      {1023, "1023 B"},
      {1024, "1.0 KB"},
      {1536, "1.5 KB"},
      {kMiB - 1, "1.0 MB"},  // not "1024.0 KB"
      {12897485, "12.3 MB"},
      {40 * kMiB, "40.0 MB"},
      {5 * 1024 * kMiB, "5.0 GB"},
  };
  for (const TCase& c : cases) {
    EXPECT_EQ(ByteCountText(c.Bytes), c.Text) << c.Bytes;
  }
}

TEST_F(FormUpdateProgressTest, EachReportShowsTheBytesOfTheTotalTheRateAndTheBar) {
  struct TCase {
    TDownloadProgress Progress;
    const char* Received;
    const char* Rate;
    int Bar;  // of 1000; -1: unknown, the bar sweeps
  };
  // The bar cuts off and does not round: 12897485 of 41943040 is 307.5 thousandths and gives 307.
  // A total of 0 means the size is unknown, so the last case shows the received bytes alone.
  const TCase cases[] = {
      {{0, 40 * kMiB, 0}, "0 B / 40.0 MB", "0 B/s", 0},
      {{12897485, 40 * kMiB, 1.2 * kMiB}, "12.3 MB / 40.0 MB", "1.2 MB/s", 307},
      {{40 * kMiB, 40 * kMiB, 512}, "40.0 MB / 40.0 MB", "512 B/s", 1000},
      {{3 * kMiB, 0, 2048.4}, "3.0 MB", "2.0 KB/s", -1},
  };
  Open();
  TFormUpdateProgress& form = *Form();
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Received);
    form.SetProgress(c.Progress);
    EXPECT_EQ(form.lblReceived.Caption(), c.Received);
    EXPECT_EQ(form.lblRate.Caption(), c.Rate);
    // With an unknown total the check is on Max being 0, not on the position. That case follows a
    // full bar, so it also shows that the earlier range is dropped.
    EXPECT_EQ(c.Bar < 0 ? form.pbDownload.Max() : form.pbDownload.Position(),
              c.Bar < 0 ? 0 : c.Bar);
    EXPECT_EQ(form.lblRate.BoundsRect().Right, form.pbDownload.BoundsRect().Right)
        << "the rate stands flush with the bar's right end";
  }
}

TEST_F(FormUpdateProgressTest, TheCancelButtonOrTheCloseButtonHidesItAndCancelsOnce) {
  // The lambdas look the window up when they run, because each round opens a new one.
  const std::pair<const char*, std::function<void()>> ways[] = {
      {"cancel button", [this] { Window().SimulateClick(CentreOf(Form()->btnCancel)); }},
      {"close button", [this] { Window().SimulateCloseRequest(); }},
  };
  for (const auto& [what, cancel] : ways) {
    SCOPED_TRACE(what);
    cancels = 0;
    Open();

    cancel();
    // The second request reaches a window that is already hidden but still exists, and must not
    // count again.
    cancel();

    EXPECT_EQ(cancels, 1);
    EXPECT_FALSE(Window().IsVisible());
    // Releasing the holder is what frees the form, here after a cancellation.
    holder.reset();
    app.Pump();
    EXPECT_EQ(Form(), nullptr);
  }
}

TEST_F(FormUpdateProgressTest, ItsOpenerClosesItWithoutCancellingAndOutlivesItSafely) {
  Open();
  holder.reset();
  app.Pump();
  EXPECT_EQ(Form(), nullptr);
  EXPECT_EQ(cancels, 0);

  // The application destroys its windows at its end, before the opener lets go.
  Open();
  Application().FreeForm(*Form());
  // The form is already gone, so both the report and the release must cope without it, and neither
  // may count as a cancellation.
  holder->SetProgress({1, 2, 3});
  holder.reset();
  EXPECT_EQ(cancels, 0);
}

}  // namespace
