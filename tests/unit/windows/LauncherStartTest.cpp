#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

#include "app/StartUp.h"
#include "core/uPublicUnit.h"
#include "tests/unit/windows/LauncherFixture.h"

namespace {

using namespace std::chrono_literals;

// The program entry in launcher mode: the back window is the main window, the
// login window comes with its first show, and closing the back window ends
// the message loop with exit code 0.
TEST_F(LauncherTest, TheProgramRunsTheLauncherUntilTheBackWindowCloses) {
  struct Seen {
    bool backIsMain = false;
    bool bothShown = false;
    bool backHasIcon = false;
    bool backInTaskbar = false;
    std::weak_ptr<TUpdataThread> checker;
  } seen;
  std::thread user([&] {
    std::this_thread::sleep_for(200ms);
    Application().Synchronize([&] {
      seen.backIsMain = FormBack != nullptr && Application().MainForm() == FormBack;
      seen.bothShown = FormBack != nullptr && FormLogin != nullptr &&
                       WindowOf(*FormBack).IsVisible() && WindowOf(*FormLogin).IsVisible();
      seen.backHasIcon = FormBack != nullptr && WindowOf(*FormBack).HasIcon();
      seen.backInTaskbar = FormBack != nullptr && WindowOf(*FormBack).InTaskbar();
      if (FormLogin != nullptr) {
        seen.checker = FormLogin->UpdateChecker();
      }
      if (FormBack != nullptr) {
        FormBack->Close();
      }
    });
  });

  EXPECT_EQ(RunProgram(), 0);
  user.join();

  EXPECT_TRUE(seen.backIsMain);
  EXPECT_TRUE(seen.bothShown);
  EXPECT_TRUE(seen.backHasIcon) << "the application icon";
  EXPECT_TRUE(seen.backInTaskbar);
  EXPECT_TRUE(Application().Forms().empty());
  EXPECT_EQ(FormBack, nullptr);
  EXPECT_EQ(FormLogin, nullptr);
  EXPECT_TRUE(app.Backend().MessageBoxes().empty());
  EXPECT_EQ(fakes->DataFolder, DataDir() + "WebSession") << "the web session is kept";
  EXPECT_TRUE(app.Backend().PumpUntil([&] { return seen.checker.expired(); }, 10000));
}

}  // namespace
