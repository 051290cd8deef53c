#pragma once

#include <gtest/gtest.h>

#include "controls/uSQButton.h"
#include "platform/Form.h"
#include "tests/support/headless/HeadlessApp.h"

// A button that counts the repaints it asks for.
class TCountingButton : public TSQButton {
 public:
  void Invalidate() override {
    ++Invalidates;
    TSQButton::Invalidate();
  }
  int Invalidates = 0;
};

// A white borderless form, shown at (100, 100) with a 200 x 60 client area,
// holding one 80 x 28 button at (10, 10), on the headless backend.
class ButtonTest : public ::testing::Test {
 protected:
  ButtonTest();

  HeadlessWindow& Window() { return HeadlessApp::WindowOf(form); }

  HeadlessApp app;
  TForm& form;
  TCountingButton& button;
};
