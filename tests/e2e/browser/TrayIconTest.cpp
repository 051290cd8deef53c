/*
 * Adds a tray icon through the shell call and checks that presses on it reach the form that owns
 * it, once as an XEmbed icon in a real tray and once as an item registered with a watcher on
 * D-Bus. Both ways must give the form the same message values. Each test has a private session
 * bus, which decides by the presence of a watcher which kind of icon is made.
 */
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "platform/Form.h"
#include "platform/TrayIcon.h"
#include "platform/gtk/TrayStatusIcon.h"
#include "platform/gtk/TrayStatusNotifierItem.h"
#include "tests/e2e/browser/GtkHostFixture.h"
#include "tests/e2e/browser/PrivateSessionBus.h"
#include "tests/e2e/browser/TrayIconPlace.h"
#include "tests/support/DisplayStackInput.h"

namespace wgqb::browsertest {
namespace {

class TrayForm : public TForm {
 public:
  TrayForm() {
    // Keeps only LParam, which tells one kind of press from another.
    SetMessageHandler(WM_BARICON, [this](TMessage& m) { presses.push_back(m.LParam); });
  }
  std::vector<std::intptr_t> presses;
};

class TrayIconTest : public GtkHostTest {
 protected:
  void SetUp() override {
    // Must come before the base setup, so that DBUS_SESSION_BUS_ADDRESS already names this bus
    // when the backend is installed.
    bus_ = std::make_unique<PrivateSessionBus>(Stack().Root() / "dbus");
    GtkHostTest::SetUp();
    form_ = &Application().NewForm<TrayForm>();
  }
  void TearDown() override {
    // The reverse of the setup: the backend goes while its bus still runs.
    GtkHostTest::TearDown();
    bus_.reset();
  }

  TNotifyIconData Icon() const { return {.Wnd = form_->Handle(), .Tip = "單擊左鍵或右鍵"}; }
  // Null once the icon has been deleted.
  ITrayIconPeer* Peer() { return Native().TrayIcons().Find(form_->Handle(), 0); }

  std::unique_ptr<PrivateSessionBus> bus_;
  TrayForm* form_ = nullptr;
};

TEST_F(TrayIconTest, TheIconEmbedsInTheTrayAndRealClicksReachItsWindow) {
  Stack().StartTray();
  ASSERT_TRUE(ShellNotifyIcon(NotifyIcon::Add, Icon()));
  // Adding the same icon again succeeds but must not make a second one.
  ASSERT_TRUE(ShellNotifyIcon(NotifyIcon::Add, Icon()));
  EXPECT_EQ(Native().TrayIcons().Count(), 1u);
  auto* icon = dynamic_cast<TGtkStatusIconPeer*>(Peer());
  ASSERT_NE(icon, nullptr) << "no watcher on the bus: the XEmbed icon";

  std::optional<testsupport::ScreenRect> area;
  ASSERT_TRUE(
      WaitFor([&] { return (area = LaidOutTrayIcon(*icon, Stack().Screen())).has_value(); }));
  const int x = area->x + area->width / 2;
  const int y = area->y + area->height / 2;
  testsupport::input::Click(x, y, 1);
  // Waiting for each press before the next click keeps their order certain.
  ASSERT_TRUE(WaitFor([&] { return form_->presses.size() == 1; }));
  testsupport::input::Click(x, y, 3);
  ASSERT_TRUE(WaitFor([&] { return form_->presses.size() == 2; }));
  // Button 1 arrives as 513 and button 3 as 516.
  EXPECT_EQ(form_->presses, (std::vector<std::intptr_t>{513, 516}));

  EXPECT_TRUE(ShellNotifyIcon(NotifyIcon::Delete, Icon()));
  EXPECT_EQ(Peer(), nullptr);
  Stack().StopTray();
}

TEST_F(TrayIconTest, WithAWatcherOnTheBusTheIconIsAStatusNotifierItem) {
  MinimalWatcher watcher(*bus_);
  ASSERT_TRUE(WaitFor([&] { return watcher.OwnsName(); }));
  ASSERT_TRUE(ShellNotifyIcon(NotifyIcon::Add, Icon()));
  auto* item = dynamic_cast<TGtkStatusNotifierItemPeer*>(Peer());
  ASSERT_NE(item, nullptr) << "a watcher is there: never the XEmbed icon";
  ASSERT_TRUE(WaitFor([&] { return !watcher.Items().empty(); }));
  EXPECT_EQ(watcher.Items(), (std::vector<std::string>{item->BusName()}));

  watcher.CallItem(item->BusName(), "Activate");
  ASSERT_TRUE(WaitFor([&] { return form_->presses.size() == 1; }));
  watcher.CallItem(item->BusName(), "ContextMenu");
  ASSERT_TRUE(WaitFor([&] { return form_->presses.size() == 2; }));
  // Activate must look like a click of button 1 and ContextMenu like one of button 3, so a form
  // need not know which kind of icon it has.
  EXPECT_EQ(form_->presses, (std::vector<std::intptr_t>{513, 516}));
  ShellNotifyIcon(NotifyIcon::Delete, Icon());
}

}  // namespace
}  // namespace wgqb::browsertest
