#pragma once

#include <gtk/gtk.h>

#include <chrono>
#include <functional>

#include "platform/Application.h"
#include "platform/gtk/NativeChildren.h"
#include "tests/support/DisplayStack.h"

namespace wgqb::browsertest {

// The real GTK backend with its web engine and tray on the display stack:
// each test gets a freshly installed backend and an application without forms.
class GtkHostTest : public testsupport::DisplayStackTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  TGtkNativeChildren& Native() { return *native_; }
  // Runs what GTK and the application have pending.
  static void Pump();
  static bool WaitFor(const std::function<bool()>& done,
                      std::chrono::milliseconds timeout = std::chrono::seconds(10));
  static void Settle(std::chrono::milliseconds time = std::chrono::milliseconds(300));

 private:
  TGtkNativeChildren* native_ = nullptr;
};

}  // namespace wgqb::browsertest
