/*
 * Finds a dialog by caption, window type and mapped state, sends it a key through xdotool and
 * polls until it has left the screen. ShownBox takes a single look; AnswerBox repeats it until a
 * box turns up.
 */
#include "tests/e2e/app/MessageBoxKeys.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <thread>

#include "tests/support/DisplayStack.h"
#include "tests/support/DisplayStackInput.h"

namespace {

using namespace std::chrono_literals;
using wgqb::testsupport::ScreenProbe;
using wgqb::testsupport::XWindowId;

constexpr int kLauncherIconWidth = 256;

// A window of the launcher may carry the same caption; the box is the dialog.
std::optional<XWindowId> ShownBox(ScreenProbe& screen, const std::string& caption) {
  for (XWindowId window : screen.FindWindows(caption)) {
    const auto types = screen.AtomList(window, "_NET_WM_WINDOW_TYPE");
    if (screen.IsMapped(window) &&
        std::find(types.begin(), types.end(), "_NET_WM_WINDOW_TYPE_DIALOG") != types.end()) {
      return window;
    }
  }
  return std::nullopt;
}

}  // namespace

void AnswerBox(ScreenProbe& screen, const std::string& caption, const std::string& key) {
  std::optional<XWindowId> box;
  const auto shown = [&] { return (box = ShownBox(screen, caption)).has_value(); };
  ASSERT_TRUE(wgqb::testsupport::WaitUntil(shown, 30s)) << "no box captioned " << caption;
  // From here on the box is followed by its id. A second box with the same caption, which may open
  // right after this one, is therefore not mistaken for this one staying open.
  const XWindowId answered = *box;
  // A wrong icon is only recorded as a failure; the box is still answered, so the program behind
  // it can go on.
  EXPECT_EQ(screen.IconWidth(answered), kLauncherIconWidth)
      << caption << " carries another icon than the launcher's";
  wgqb::testsupport::input::Xdotool({"windowactivate", "--sync", std::to_string(answered)});
  std::this_thread::sleep_for(300ms);
  wgqb::testsupport::input::PressKey(key);
  ASSERT_TRUE(wgqb::testsupport::WaitUntil([&] { return !screen.IsMapped(answered); }, 10s))
      << caption << " stays after " << key;
}
