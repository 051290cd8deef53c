/*
 * Presses keys by their xdotool names and checks what arrives at Application().OnMessage. The
 * parameterised test looks for one expected message per press and then checks its target handle
 * and extended flag. The last test places a GTK entry in the form as a native child, and checks
 * that key messages carry the entry's registered handle and that a key the hook marks as handled
 * does not end up in the entry. Both tests install the hook before showing the form, and send keys
 * only once the form is the active window, since X delivers key events to the focused window.
 */
#include <vector>

#include "platform/gtk/GtkWindowPeer.h"
#include "tests/e2e/platform/GtkBackendFixture.h"

namespace input = wgqb::testsupport::input;

namespace {

// Bit 24 of LParam, where Windows key messages carry the extended-key flag: 1 << 24 is 0x01000000.
constexpr std::intptr_t kExtended = 0x01000000;

struct KeyCase {
  const char* Name;
  const char* Keys;  // xdotool key names
  unsigned Msg;
  std::uintptr_t WParam;
  bool Extended;
};

void PrintTo(const KeyCase& c, std::ostream* os) {
  *os << c.Name;
}

class KeyMessageTest : public GtkBackendTest, public ::testing::WithParamInterface<KeyCase> {};

// Key events reach the application's message hook as the messages the
// keyboard bridge tests: virtual-key code, character and extended-key flag.
TEST_P(KeyMessageTest, KeyEventsReachTheHookAsWindowsKeyMessages) {
  const KeyCase& c = GetParam();
  auto& form =
      Application().CreateForm<TPlainForm>("keys", TRect{100, 100, 400, 300}, RGBColor(0, 255, 0));
  std::vector<TMsg> seen;
  // The hook only records and leaves its bool untouched, so it never claims a key. The range has
  // to take in Char, KeyUp and SysKeyDown as well as KeyDown, since the cases look for all four.
  Application().OnMessage = [&](TMsg& msg, bool&) {
    if (msg.Message >= Msg::KeyFirst && msg.Message <= Msg::KeyLast) {
      seen.push_back(msg);
    }
  };
  ShowAndWait(form);
  ASSERT_TRUE(WaitFor([&] { return Screen().ActiveWindow() == XWindow(form); }));

  input::PressKey(c.Keys);
  // One press can give several messages: "a" yields KeyDown with 'A' and Char with 'a'. Matching
  // on message and WParam together picks out the one the case is about.
  const auto matches = [&](const TMsg& msg) {
    return msg.Message == c.Msg && msg.WParam == c.WParam;
  };
  // The key travels through the X server, so its message comes some time after PressKey. This has
  // to be an ASSERT: without a match, find_if below would return end() and be dereferenced.
  ASSERT_TRUE(WaitFor([&] { return std::any_of(seen.begin(), seen.end(), matches); }));
  const TMsg& msg = *std::find_if(seen.begin(), seen.end(), matches);
  EXPECT_EQ(msg.Handle, form.Handle());
  EXPECT_EQ((msg.LParam & kExtended) != 0, c.Extended);
}

// Left and KP_Left share code 0x25, and Delete and KP_Delete share 0x2E, so only the extended flag
// tells the cursor block from the keypad. KeyDown and KeyUp carry the upper-case key code even for
// an unshifted letter, while Char carries the character typed.
INSTANTIATE_TEST_SUITE_P(
    Keys, KeyMessageTest,
    ::testing::Values(KeyCase{"CursorLeft", "Left", Msg::KeyDown, 0x25, true},
                      KeyCase{"KeypadLeft", "KP_Left", Msg::KeyDown, 0x25, false},
                      KeyCase{"CursorDelete", "Delete", Msg::KeyDown, 0x2E, true},
                      KeyCase{"KeypadDelete", "KP_Delete", Msg::KeyDown, 0x2E, false},
                      KeyCase{"Enter", "Return", Msg::KeyDown, 0x0D, false},
                      KeyCase{"EnterCharacter", "Return", Msg::Char, 0x0D, false},
                      KeyCase{"Letter", "a", Msg::KeyDown, 'A', false},
                      KeyCase{"LetterCharacter", "a", Msg::Char, 'a', false},
                      KeyCase{"CtrlLetter", "ctrl+n", Msg::KeyDown, 'N', false},
                      KeyCase{"LetterRelease", "b", Msg::KeyUp, 'B', false},
                      KeyCase{"AltLetter", "alt+x", Msg::SysKeyDown, 'X', false}),
    [](const auto& info) { return std::string(info.param.Name); });

}  // namespace

namespace {

// Drops what it is sent; the test needs it only to obtain a registered handle.
class TNoTarget : public IMessageTarget {
 public:
  void WndProc(TMessage&) override {}
};

// A native child that names the handle its keys go to, as a web view does.
class TEntryChild : public INativeChildPeer {
 public:
  explicit TEntryChild(THandle handle) : entry_(RefObject(gtk_entry_new())) {
    // The handle's value is stored as the pointer itself, not as the address of something, so
    // there is nothing to free when the widget goes.
    g_object_set_data(G_OBJECT(entry_.get()), kNativeChildHandleKey,
                      reinterpret_cast<gpointer>(handle));
  }
  void* NativeWidget() const override { return entry_.get(); }
  std::string Text() const { return gtk_entry_get_text(GTK_ENTRY(entry_.get())); }

 private:
  GObjectPtr<GtkWidget> entry_;
};

TEST_F(GtkBackendTest, KeysForAFocusedNativeChildGoToItsHandleAndHandledOnesStayFromIt) {
  auto& form =
      Application().CreateForm<TPlainForm>("keys", TRect{100, 100, 400, 300}, RGBColor(0, 255, 0));
  TNoTarget pageTarget;
  const THandle page = Application().RegisterTarget(pageTarget);
  TEntryChild entry(page);
  std::vector<TMsg> seen;
  // WParam holds the key code, so the press of lower-case x is recognised by 'X'. Only that key is
  // claimed; a and b go on to the entry.
  Application().OnMessage = [&](TMsg& msg, bool& handled) {
    if (msg.Message == Msg::KeyDown) {
      seen.push_back(msg);
      handled = msg.WParam == 'X';
    }
  };
  ShowAndWait(form);
  form.Peer()->PlaceNativeChild(entry, TRect{20, 20, 220, 50}, true);
  // A widget can take the focus only inside a toplevel window, so the entry is placed in the form
  // first.
  gtk_widget_grab_focus(GTK_WIDGET(entry.NativeWidget()));
  ASSERT_TRUE(WaitFor([&] { return Screen().ActiveWindow() == XWindow(form); }));

  input::PressKey("a");
  input::PressKey("x");
  input::PressKey("b");

  // The b is pressed after the x, so once "ab" is there the x has had its turn and was kept out,
  // and the key after it still got through.
  EXPECT_TRUE(WaitFor([&] { return entry.Text() == "ab"; })) << entry.Text();
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen.front().Handle, page);
  // The entry and its target are locals of the test, so the form and the application have to let
  // go of them before they are destroyed.
  form.Peer()->RemoveNativeChild(entry);
  Application().UnregisterTarget(page);
}

}  // namespace
