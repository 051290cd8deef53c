/*
 * Shows a message box over the main form and answers it from a second thread, because MessageBox
 * returns only when the box has been closed. TAnswerer polls the screen until a window with the
 * caption is mapped and active, notes that window and its owner, and presses the key. The test
 * then compares the owner with the main form and the returned id with the expected one.
 */
#include <atomic>
#include <thread>

#include "tests/e2e/platform/GtkBackendFixture.h"

namespace input = wgqb::testsupport::input;
using wgqb::testsupport::ScreenProbe;
using wgqb::testsupport::WaitUntil;
using wgqb::testsupport::XWindowId;

namespace {

struct AnswerCase {
  const char* Name;
  unsigned Flags;
  const char* Key;
  int Result;
};

void PrintTo(const AnswerCase& c, std::ostream* os) {
  *os << c.Name;
}

// Waits on a thread of its own for the message box, then answers it with a key.
class TAnswerer {
 public:
  TAnswerer(std::string display, std::string caption, std::string key)
      : thread_([=, this] {
          // The strings are captured by copy, since the constructor's parameters are gone while
          // the thread still runs. The probe is created here so that the thread has a screen
          // connection of its own.
          ScreenProbe screen(display);
          WaitUntil([&] {
            const auto box = screen.FindWindow(caption);
            if (box && screen.IsMapped(*box) && screen.ActiveWindow() == *box) {
              found_ = *box;
              // An owner of 0 stands for a box that is transient for no window.
              owner_ = screen.TransientFor(*box).value_or(0);
            }
            return found_ != 0;
          });
          std::this_thread::sleep_for(std::chrono::milliseconds(200));
          input::PressKey(key);
        }) {}
  // Joining here keeps the members alive for as long as the thread uses them.
  ~TAnswerer() { thread_.join(); }
  XWindowId Found() const { return found_; }
  XWindowId Owner() const { return owner_; }

 private:
  // Both ids are declared before thread_, so they are initialised before the thread starts and can
  // write to them.
  std::atomic<XWindowId> found_ = 0;
  std::atomic<XWindowId> owner_ = 0;
  std::thread thread_;
};

class MessageBoxTest : public GtkBackendTest, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(MessageBoxTest, ShownOverTheActiveFormAndAnsweredWithAKey) {
  const AnswerCase& c = GetParam();
  auto& main =
      Application().CreateForm<TPlainForm>("main", TRect{100, 100, 500, 400}, RGBColor(0, 255, 0));
  ShowAndWait(main);
  // The case's name makes the caption unique, so the answerer cannot mistake another case's box
  // for this one.
  const std::string caption = std::string("星樂 ") + c.Name;

  int result = 0;
  {
    TAnswerer answerer(Stack().DisplayName(), caption, c.Key);
    result = Application().MessageBox("您的網絡出現異常", caption, c.Flags);
    Settle(std::chrono::milliseconds(100));
    EXPECT_NE(answerer.Found(), 0u) << "no message box titled " << caption;
    EXPECT_EQ(answerer.Owner(), XWindow(main));
  }
  EXPECT_EQ(result, c.Result);
}

// Escape and alt+F4 both count as Cancel, even on a box with only an OK button. DefButton2 moves
// Return from OK to Cancel.
INSTANTIATE_TEST_SUITE_P(
    Answers, MessageBoxTest,
    ::testing::Values(AnswerCase{"OkByEnter", MsgBox::Ok | MsgBox::IconInformation, "Return",
                                 MsgBox::IdOk},
                      AnswerCase{"OkBoxEscape", MsgBox::Ok, "Escape", MsgBox::IdCancel},
                      AnswerCase{"OkCancelEnter", MsgBox::OkCancel | MsgBox::IconQuestion, "Return",
                                 MsgBox::IdOk},
                      AnswerCase{"OkCancelEscape", MsgBox::OkCancel, "Escape", MsgBox::IdCancel},
                      AnswerCase{"CancelDefault", MsgBox::OkCancel | MsgBox::DefButton2, "Return",
                                 MsgBox::IdCancel},
                      AnswerCase{"CloseButton", MsgBox::OkCancel | MsgBox::IconWarning, "alt+F4",
                                 MsgBox::IdCancel}),
    [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
