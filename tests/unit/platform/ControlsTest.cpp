#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Form.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/Panel.h"
#include "platform/PopupMenu.h"
#include "tests/support/headless/HeadlessApp.h"

namespace {

class ControlsTest : public ::testing::Test {
 protected:
  ControlsTest() {
    form.SetBounds(0, 0, 936, 565);
    form.SetColor(clWhite);
    form.Show();
  }
  HeadlessWindow& window() { return HeadlessApp::WindowOf(form); }

  HeadlessApp app;
  TForm& form = Application().NewForm<TForm>();
};

TEST_F(ControlsTest, LabelSizesToItsTextUpToItsMaximumWidth) {
  auto& label = form.Own<TLabel>();
  label.SetParent(&form);
  label.Font().SetName("微软雅黑");
  label.Font().SetHeight(-13);
  label.SetConstraints({0, 0, 350, 0});
  label.SetCaption("短");
  int shortWidth = label.Width();
  EXPECT_GT(shortWidth, 0);
  EXPECT_GE(label.Height(), 13);

  label.SetCaption(std::string(80, 'W'));
  EXPECT_EQ(label.Width(), 350);
  label.SetCaption("短");
  EXPECT_EQ(label.Width(), shortWidth);
}

TEST_F(ControlsTest, OpaqueLabelFillsItsColourTransparentOneLetsTheFormShow) {
  auto& label = form.Own<TLabel>();
  label.SetParent(&form);
  label.SetLeft(10);
  label.SetTop(10);
  label.SetColor(0x081025);
  label.Font().SetColor(clYellow);
  label.SetCaption("  .");
  EXPECT_EQ(window().PixelAt(11, 11), 0x081025u);
  label.SetTransparent(true);
  EXPECT_EQ(window().PixelAt(11, 11), clWhite);
}

TEST_F(ControlsTest, ImageDrawsItsPictureNaturallyOrStretched) {
  auto& image = form.Own<TImage>();
  image.SetParent(&form);
  image.SetBounds(100, 100, 40, 20);
  TBitmap red(10, 10);
  red.Canvas().Brush().Color = clRed;
  red.Canvas().FillRect({0, 0, 10, 10});
  image.Picture().Assign(&red);

  EXPECT_EQ(window().PixelAt(105, 105), clRed);
  EXPECT_EQ(window().PixelAt(130, 115), clWhite);
  image.SetStretch(true);
  EXPECT_EQ(window().PixelAt(130, 115), clRed);
  image.SetTransparent(true);
  EXPECT_TRUE(image.Picture().Graphic()->Transparent());
}

TEST_F(ControlsTest, AlignedPanelsShareTheClientAreaAndFollowResizes) {
  auto& title = form.Own<TPanel>();
  title.SetParent(&form);
  title.SetHeight(33);
  title.SetAlign(TAlign::Top);
  auto& body = form.Own<TPanel>();
  body.SetParent(&form);
  body.SetAlign(TAlign::Client);

  EXPECT_EQ(title.BoundsRect(), (TRect{0, 0, 936, 33}));
  EXPECT_EQ(body.BoundsRect(), (TRect{0, 33, 936, 565}));
  form.SetBounds(0, 0, 1366, 728);
  EXPECT_EQ(title.BoundsRect(), (TRect{0, 0, 1366, 33}));
  EXPECT_EQ(body.BoundsRect(), (TRect{0, 33, 1366, 728}));
}

TEST_F(ControlsTest, RightAnchoredControlsKeepTheirDistanceToTheRightEdge) {
  auto& title = form.Own<TPanel>();
  title.SetParent(&form);
  title.SetHeight(33);
  title.SetAlign(TAlign::Top);
  auto& close = form.Own<TImage>();
  close.SetParent(&title);
  close.SetBounds(900, 2, 34, 26);
  close.SetAnchors(TAnchor::Top | TAnchor::Right);
  auto& logo = form.Own<TImage>();
  logo.SetParent(&title);
  logo.SetBounds(13, 2, 24, 24);

  form.SetBounds(0, 0, 1366, 728);
  EXPECT_EQ(close.Left(), 1366 - 2 - 34);
  EXPECT_EQ(logo.Left(), 13);
  form.SetBounds(0, 0, 1026, 717);
  EXPECT_EQ(close.Left(), 1026 - 2 - 34);
}

TEST_F(ControlsTest, PopupMenuRunsOnPopupFirstShowsItsItemsAndClicksTheChosenOne) {
  auto& menu = form.Own<TPopupMenu>();
  std::vector<std::string> log;
  menu.Add("打开", [&](TComponent*) { log.push_back("open"); });
  TMenuItem& startup = menu.Add("開機啓動", [&](TComponent* sender) {
    log.push_back(sender == menu.Items()[1] ? "startup" : "wrong sender");
  });
  menu.OnPopup = [&](TComponent*) {
    log.push_back("popup");
    startup.Checked = true;
  };

  menu.Popup(1156, 27);
  ASSERT_EQ(app.Backend().MenuCalls().size(), 1u);
  const auto& call = app.Backend().MenuCalls()[0];
  EXPECT_EQ(call.Screen, (TPoint{1156, 27}));
  ASSERT_EQ(call.Entries.size(), 2u);
  EXPECT_EQ(call.Entries[0].Caption, "打开");
  EXPECT_FALSE(call.Entries[0].Checked);
  EXPECT_TRUE(call.Entries[1].Checked);
  app.Backend().ChooseMenuEntry(1);

  menu.Popup(0, 0);
  app.Backend().ChooseMenuEntry(-1);
  EXPECT_EQ(log, (std::vector<std::string>{"popup", "startup", "popup"}));
}

TEST_F(ControlsTest, ChoiceArrivingAfterTheMenuIsGoneIsIgnored) {
  auto& menu = form.Own<TPopupMenu>();
  bool clicked = false;
  menu.Add("退出", [&](TComponent*) { clicked = true; });
  menu.Popup(0, 0);
  form.FreeComponent(menu);
  app.Backend().ChooseMenuEntry(0);
  EXPECT_FALSE(clicked);
}

}  // namespace
