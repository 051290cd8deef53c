/*
 * Checks which picture and text colour the button shows, and which events it reports, as the
 * mouse, the enabled flag and the check flag change. Each state has a solid picture and a text
 * colour of its own, so the current look can be turned back into a name such as "over|down". Give
 * installs the pictures, Do plays one mouse action through the headless window, Look reads the
 * result, and the handlers set by the fixture append to one log string, which fixes the order of
 * events. Tables of sequences cover the usual sets of pictures, and single tests cover the special
 * cases.
 */
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tests/unit/controls/ButtonFixture.h"
#include "tests/unit/controls/TestPictures.h"

namespace {

// Each state picture has a colour of its own, and so has each text colour.
const std::map<std::string, TColor> kPictureColours = {
    {"normal", RGBColor(255, 0, 0)},         {"over", RGBColor(0, 255, 0)},
    {"down", RGBColor(0, 0, 255)},           {"disable", RGBColor(128, 128, 128)},
    {"check normal", RGBColor(255, 255, 0)}, {"check over", RGBColor(0, 255, 255)},
    {"check down", RGBColor(255, 0, 255)},   {"check disable", RGBColor(128, 128, 0)},
};
// These differ by one step of red, which is enough because they are compared as values read from
// the font, not as painted pixels. Checked states have no entries here: they share these four.
const std::map<std::string, TColor> kTextColours = {
    {"normal", RGBColor(1, 0, 0)},
    {"over", RGBColor(2, 0, 0)},
    {"down", RGBColor(3, 0, 0)},
    {"disable", RGBColor(4, 0, 0)},
};

// Searches by value, so the colours in a map must differ from each other. "empty" means there is
// no picture colour at all, "unknown" one that the map does not hold.
std::string NameOf(const std::map<std::string, TColor>& names, std::optional<TColor> colour) {
  if (!colour) {
    return "empty";
  }
  for (const auto& [name, value] : names) {
    if (value == *colour) {
      return name;
    }
  }
  return "unknown";
}

// The button covers (10, 10) to (90, 38) in a 200 x 60 client area, so both points lie on the form
// and one of them on the button.
constexpr TPoint kInside{20, 20};
constexpr TPoint kOutside{150, 50};

class ButtonEventsTest : public ButtonTest {
 protected:
  ButtonEventsTest() {
    button.SetTxtColorNormal(kTextColours.at("normal"));
    button.SetTxtColorMouseOver(kTextColours.at("over"));
    button.SetTxtColorMouseDown(kTextColours.at("down"));
    button.SetTxtColorDisable(kTextColours.at("disable"));
    button.OnMouseEnterEx = [this](TComponent* sender) { Log("enter", sender); };
    button.OnMouseLeaveEx = [this](TComponent* sender) { Log("leave", sender); };
    button.OnMouseDownEx = [this](TComponent* sender, TMouseButton, TShiftState, int, int) {
      Log("down", sender);
    };
    button.OnMouseUpEx = [this](TComponent* sender, TMouseButton, TShiftState, int, int) {
      Log("up", sender);
    };
    // Logs the picture shown at the moment of the click, which tells whether the click comes
    // before or after the release changes the look.
    button.OnClick = [this](TComponent*) { Log("click(" + Shown() + ")", &button); };
  }

  // The picture shown and the text colour, as "picture|text".
  std::string Look() { return Shown() + "|" + NameOf(kTextColours, button.Font().Color()); }
  // Reads the picture the button currently holds, not what was last painted, so the result can
  // change when a paint picks another picture.
  std::string Shown() { return NameOf(kPictureColours, ColourOf(button.Picture())); }

  void Give(const std::vector<std::string>& pictures) {
    using Setter = void (TSQButton::*)(TPictureSource);
    // Maps each state name to the setter for its picture; at() throws on a name that is missing
    // here or in the colour table.
    const std::map<std::string, Setter> setters = {
        {"normal", &TSQButton::SetPictureNormal},
        {"over", &TSQButton::SetPictureMouseOver},
        {"down", &TSQButton::SetPictureMouseDown},
        {"disable", &TSQButton::SetPictureDisable},
        {"check normal", &TSQButton::SetPictureCheckNormal},
        {"check over", &TSQButton::SetPictureCheckMouseOver},
        {"check down", &TSQButton::SetPictureCheckMouseDown},
        {"check disable", &TSQButton::SetPictureCheckDisable},
    };
    for (const std::string& name : pictures) {
      (button.*setters.at(name))(SolidBitmap(8, 8, kPictureColours.at(name)).get());
    }
  }

  void Do(const std::string& action) {
    if (action == "enter") {
      Window().SimulateMouseMove(kInside);
    } else if (action == "leave") {
      // Leaving is a move to another point of the same form, not the pointer leaving the window.
      Window().SimulateMouseMove(kOutside);
    } else if (action == "down") {
      Window().SimulateMouseDown(TMouseButton::Left, kInside, TShift::Left);
    } else if (action == "up") {
      Window().SimulateMouseUp(TMouseButton::Left, kInside);
    } else if (action == "up outside") {
      Window().SimulateMouseUp(TMouseButton::Left, kOutside);
    } else {
      // FAIL returns from this function but not from the test, which goes on with its next check.
      FAIL() << "unknown action " << action;
    }
  }

  // Also checks that each event names the button as its sender. Entries are separated by single
  // spaces, with none in front of the first.
  void Log(const std::string& event, TComponent* sender) {
    EXPECT_EQ(sender, &button) << event;
    log += (log.empty() ? "" : " ") + event;
  }

  std::string log;
};

struct Step {
  const char* action;
  const char* look;
};

struct Sequence {
  const char* name;
  std::vector<std::string> pictures;
  // When set, the click handler also flips the check flag, as a maximise button that turns into a
  // restore button would.
  bool clickWritesCheck;
  std::vector<Step> steps;
  const char* log;
};

void PrintTo(const Sequence& s, std::ostream* os) {
  *os << s.name;
}

// The fixture already derives from the GoogleTest base class, so the parameter comes in through
// the interface class; TestWithParam would bring in that base a second time.
class MouseSequenceTest : public ButtonEventsTest,
                          public ::testing::WithParamInterface<Sequence> {};

TEST_P(MouseSequenceTest, ShowsWhatTheLastEventApplied) {
  const Sequence& s = GetParam();
  Give(s.pictures);
  if (s.clickWritesCheck) {
    button.OnClick = [this](TComponent*) {
      // Logged before the flag is flipped, so the entry names the picture that was pressed.
      Log("click(" + Shown() + ")", &button);
      button.SetCheck(!button.Check());
    };
  }
  ASSERT_EQ(Look(), "normal|normal");
  for (const Step& step : s.steps) {
    Do(step.action);
    EXPECT_EQ(Look(), step.look) << "after " << step.action;
  }
  EXPECT_EQ(log, s.log);
}

// A missing picture leaves the previous one in place while the text colour still follows the
// state: LoginLink keeps "over" while pressed. A click is logged between down and up, and after
// the release the button looks normal although the pointer is still on it, until it is entered
// again. Dragged off, the button still gets the release but no click. In GameMaximise the first
// click sets the check flag, so the release shows "check normal", and the second click clears it
// again.
INSTANTIATE_TEST_SUITE_P(
    Buttons, MouseSequenceTest,
    ::testing::Values(Sequence{"OnlyNormalPicture",
                               {"normal"},
                               false,
                               {{"enter", "normal|over"},
                                {"down", "normal|down"},
                                {"up", "normal|normal"},
                                {"leave", "normal|normal"}},
                               "enter down click(normal) up leave"},
                      Sequence{"LoginLink",
                               {"normal", "over"},
                               false,
                               {{"enter", "over|over"},
                                {"down", "over|down"},
                                {"up", "normal|normal"},
                                {"leave", "normal|normal"}},
                               "enter down click(over) up leave"},
                      Sequence{"GameClose",
                               {"normal", "over", "down"},
                               false,
                               {{"enter", "over|over"},
                                {"down", "down|down"},
                                {"up", "normal|normal"},
                                {"leave", "normal|normal"}},
                               "enter down click(down) up leave"},
                      Sequence{"GameCloseDraggedOff",
                               {"normal", "over", "down"},
                               false,
                               {{"enter", "over|over"},
                                {"down", "down|down"},
                                {"leave", "normal|normal"},
                                {"up outside", "normal|normal"}},
                               "enter down leave up"},
                      Sequence{
                          "GameMaximise",
                          {"normal", "over", "down", "check normal", "check over", "check down"},
                          true,
                          {{"enter", "over|over"},
                           {"down", "down|down"},
                           {"up", "check normal|normal"},
                           {"leave", "check normal|normal"},
                           {"enter", "check over|over"},
                           {"down", "check down|down"},
                           {"up", "normal|normal"}},
                          "enter down click(down) up leave enter down click(check down) up"}),
    [](const ::testing::TestParamInfo<Sequence>& info) { return info.param.name; });

TEST_F(ButtonEventsTest, DisabledButtonChangesNothingButStillReportsWhatReachesIt) {
  Give({"normal", "over", "down", "disable"});
  button.SetEnabled(false);
  ASSERT_EQ(Look(), "disable|disable");

  for (const char* action : {"enter", "down", "up", "leave"}) {
    Do(action);
    EXPECT_EQ(Look(), "disable|disable") << "after " << action;
  }
  // The form hands presses on a disabled control to what lies beneath it.
  EXPECT_EQ(log, "enter leave");

  log.clear();
  // Called on the button directly, past the form's routing, to show that a disabled button reports
  // presses that do reach it.
  button.InputMouseDown(TMouseButton::Right, TShift::Right, {5, 5});
  button.InputMouseUp(TMouseButton::Right, {}, {5, 5});
  EXPECT_EQ(Look(), "disable|disable");
  EXPECT_EQ(log, "down up");
}

struct EnableCase {
  const char* name;
  bool check;
  std::vector<std::string> pictures;
  const char* disabledLook;
  const char* enabledLook;
};

void PrintTo(const EnableCase& c, std::ostream* os) {
  *os << c.name;
}

class EnableTest : public ButtonEventsTest, public ::testing::WithParamInterface<EnableCase> {};

TEST_P(EnableTest, DisablingAndEnablingShowTheirPictureAndColour) {
  const EnableCase& c = GetParam();
  Give(c.pictures);
  button.SetCheck(c.check);
  button.SetEnabled(false);
  EXPECT_EQ(Look(), c.disabledLook);
  button.SetEnabled(true);
  EXPECT_EQ(Look(), c.enabledLook);
  EXPECT_EQ(log, "");
}

// The last two cases differ in what is left to show. Unchecked, a missing disabled picture leaves
// the normal one standing; checked without check pictures, setting the flag has already emptied
// the picture, and neither disabling nor enabling brings one back without a paint.
INSTANTIATE_TEST_SUITE_P(
    Cases, EnableTest,
    ::testing::Values(
        EnableCase{"plain", false, {"normal", "disable"}, "disable|disable", "normal|normal"},
        EnableCase{"check",
                   true,
                   {"normal", "disable", "check normal", "check disable"},
                   "check disable|disable",
                   "check normal|normal"},
        EnableCase{"no disabled picture", false, {"normal"}, "normal|disable", "normal|normal"},
        EnableCase{"check without check pictures",
                   true,
                   {"normal", "disable"},
                   "empty|disable",
                   "empty|normal"}));

TEST_F(ButtonEventsTest, DisabledWhileHoveredWithoutDisabledPictureKeepsTheHoverPicture) {
  Give({"normal", "over"});
  Do("enter");
  // Disabling changes the text colour at once, but with no disabled picture there is nothing to
  // replace the hover picture.
  button.SetEnabled(false);
  EXPECT_EQ(Look(), "over|disable");
}

TEST_F(ButtonEventsTest, CheckWithoutCheckPicturesFallsBackToNormalAndOnlyColoursChange) {
  Give({"normal", "over", "down"});
  button.SetCheck(true);
  EXPECT_EQ(Look(), "empty|normal");
  Window().Paint();
  EXPECT_EQ(Look(), "normal|normal");
  Do("enter");
  EXPECT_EQ(Look(), "normal|over");
  Do("down");
  EXPECT_EQ(Look(), "normal|down");
}

TEST_F(ButtonEventsTest, WritingCheckShowsItsNormalPictureWhateverTheState) {
  Give({"normal", "over", "down", "check normal"});
  Do("enter");
  Do("down");
  button.SetCheck(true);
  // Setting the flag during a press replaces the picture but leaves the text in its pressed
  // colour.
  EXPECT_EQ(Look(), "check normal|down");
}

TEST_F(ButtonEventsTest, DoubleClickPressesWithoutASecondClick) {
  Give({"normal", "over", "down"});
  button.OnDblClick = [this](TComponent*) { Log("double(" + Shown() + ")", &button); };
  Do("enter");
  Do("down");
  Do("up");
  // Stands for the second press of a double click. The double-click handler runs first, while the
  // button still looks normal, and then the press is applied and reported as "down"; the release
  // after it logs "up" without a click.
  Window().SimulateDoubleClick(TMouseButton::Left, kInside, TShift::Left);
  EXPECT_EQ(Look(), "down|down");
  Do("up");
  EXPECT_EQ(Look(), "normal|normal");
  EXPECT_EQ(log, "enter down click(down) up double(normal) down up");
}

TEST_F(ButtonEventsTest, PressAndReleasePassTheButtonAndTheirArguments) {
  struct Call {
    TComponent* sender;
    TMouseButton button;
    TShiftState shift;
    TPoint point;
  };
  std::vector<Call> calls;
  auto record = [&calls](TComponent* sender, TMouseButton b, TShiftState shift, int x, int y) {
    calls.push_back({sender, b, shift, {x, y}});
  };
  button.OnMouseDownEx = record;
  button.OnMouseUpEx = record;
  int clicks = 0;
  button.OnClick = [&clicks](TComponent*) { ++clicks; };

  // Press and release use different points and shift states, so that values mixed up between the
  // two would show.
  Window().SimulateMouseDown(TMouseButton::Right, {25, 17}, TShift::Right | TShift::Ctrl);
  Window().SimulateMouseUp(TMouseButton::Right, {26, 18}, TShift::Ctrl);

  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].sender, &button);
  EXPECT_EQ(calls[0].button, TMouseButton::Right);
  EXPECT_EQ(calls[0].shift, TShift::Right | TShift::Ctrl);
  // Handlers get the point relative to the button at (10, 10): (25, 17) on the form becomes (15,
  // 7).
  EXPECT_EQ(calls[0].point, (TPoint{15, 7}));
  EXPECT_EQ(calls[1].sender, &button);
  EXPECT_EQ(calls[1].shift, TShiftState(TShift::Ctrl));
  EXPECT_EQ(calls[1].point, (TPoint{16, 8}));
  // The right button is reported by both handlers but does not click.
  EXPECT_EQ(clicks, 0);
}

}  // namespace
