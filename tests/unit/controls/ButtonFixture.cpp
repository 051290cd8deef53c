/*
 * Builds the fixture in member order: the headless app, then the shown form, then the button,
 * which the form owns and also has as its parent.
 */
#include "tests/unit/controls/ButtonFixture.h"

namespace {

TForm& NewWhiteForm() {
  TForm& form = Application().CreateForm<TForm>();
  form.SetBorderStyle(TFormBorderStyle::None);
  form.SetBounds(100, 100, 200, 60);
  form.SetColor(clWhite);
  form.ShowWindow(ShowCmd::ShowNormal);
  return form;
}

TCountingButton& NewButtonOn(TForm& form) {
  TCountingButton& button = form.Own<TCountingButton>();
  button.SetParent(&form);
  button.SetBounds(10, 10, 80, 28);
  return button;
}

}  // namespace

ButtonTest::ButtonTest() : form(NewWhiteForm()), button(NewButtonOn(form)) {}
