/*
 * Checks tray icons through ShellNotifyIcon with a fake factory in the headless backend. Icons are
 * keyed by the window handle in the icon data, and a press travels from the fake icon through the
 * message queue to the form's WM_BARICON handler. Nothing reaches the form until the app is
 * pumped.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/Form.h"
#include "platform/TrayIcon.h"
#include "tests/support/headless/FakeBrowserTray.h"
#include "tests/support/headless/HeadlessApp.h"

namespace {

class TrayForm : public TForm {
 public:
  TrayForm() {
    SetMessageHandler(WM_BARICON, [this](TMessage& m) { presses.push_back(m.LParam); });
  }
  std::vector<std::intptr_t> presses;
};

class TrayIconTest : public ::testing::Test {
 protected:
  TrayIconTest() {
    auto children = std::make_unique<FakeNativeChildren>();
    fakes = children.get();
    app.Backend().SetNativeChildFactory(std::move(children));
  }

  static TNotifyIconData IconOf(const TForm& form, const std::string& tip) {
    return {.Wnd = form.Handle(), .Tip = tip};
  }

  HeadlessApp app;
  FakeNativeChildren* fakes = nullptr;
};

TEST_F(TrayIconTest, PressesOnTheIconArePostedToItsWindow) {
  auto& form = Application().NewForm<TrayForm>();
  ASSERT_TRUE(ShellNotifyIcon(NotifyIcon::Add, IconOf(form, "單擊左鍵或右鍵")));
  FakeTrayIconPeer* icon = fakes->Icon(form.Handle());
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(icon->Tip, "單擊左鍵或右鍵");

  icon->Press(TMouseButton::Left);
  icon->Press(TMouseButton::Middle);
  icon->Press(TMouseButton::Right);
  EXPECT_TRUE(form.presses.empty()) << "posted, not sent";
  app.Pump();
  // Three presses give two messages, in the order pressed: the left and the right button each post
  // their own value, the middle one posts nothing.
  EXPECT_EQ(form.presses, (std::vector<std::intptr_t>{513, 516}));
}

TEST_F(TrayIconTest, OneIconPerWindowUntilDeleted) {
  auto& first = Application().NewForm<TrayForm>();
  auto& second = Application().NewForm<TrayForm>();
  ShellNotifyIcon(NotifyIcon::Add, IconOf(first, "a"));
  // A second Add for the same window replaces its tip instead of making another icon, so three
  // calls leave two icons.
  ShellNotifyIcon(NotifyIcon::Add, IconOf(first, "b"));
  ShellNotifyIcon(NotifyIcon::Add, IconOf(second, "c"));
  EXPECT_EQ(fakes->TrayIcons().Count(), 2u);
  EXPECT_EQ(fakes->Icon(first.Handle())->Tip, "b");

  EXPECT_TRUE(ShellNotifyIcon(NotifyIcon::Delete, IconOf(first, "")));
  EXPECT_FALSE(ShellNotifyIcon(NotifyIcon::Delete, IconOf(first, "")));
  EXPECT_EQ(fakes->TrayIcons().Count(), 1u);
  EXPECT_EQ(fakes->Icon(first.Handle()), nullptr);
}

}  // namespace
