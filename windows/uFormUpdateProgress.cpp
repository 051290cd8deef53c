/*
 * Shows how a download is getting on and reports a cancel to the opener. TUpdateProgressWindow
 * creates the form, gives it the callback and finds it again by handle for later calls. Reports
 * pass through SetProgress to the bar and the labels. The cancel button calls Close, so it meets
 * the window's own closing in FormClose, which hides the form and leaves freeing it to the
 * opener's object.
 */
#include "windows/uFormUpdateProgress.h"

#include "windows/DownloadProgressText.h"

namespace {

constexpr const char* kTitleText = "正在下載更新…";
constexpr const char* kCancelText = "取消";
constexpr const char* kFont = "微软雅黑";
constexpr int kWidth = 380;
constexpr int kHeight = 150;
constexpr int kMargin = 24;
constexpr int kBarTop = 58;
constexpr int kBarHeight = 10;
constexpr int kFiguresTop = 76;
constexpr int kButtonWidth = 84;
constexpr int kButtonHeight = 30;
// The bar's scale when the total is known.
constexpr int kBarSteps = 1000;

constexpr TColor kBackground = RGBColor(31, 38, 50);
constexpr TColor kTrack = RGBColor(58, 68, 84);
constexpr TColor kBar = RGBColor(226, 178, 72);
constexpr TColor kFigures = RGBColor(196, 203, 212);
constexpr TColor kButtonFace = RGBColor(70, 84, 104);

void SetFont(TControl& control, int height, TColor color) {
  control.Font().SetName(kFont);
  control.Font().SetHeight(height);
  control.Font().SetColor(color);
}

}  // namespace

TFormUpdateProgress::TFormUpdateProgress()
    : lblTitle(Own<TLabel>()),
      pbDownload(Own<TProgressBar>()),
      lblReceived(Own<TLabel>()),
      lblRate(Own<TLabel>()),
      btnCancel(Own<TFlatButton>()) {
  SetCaption(Application().Title());
  SetBorderStyle(TFormBorderStyle::Single);
  SetPosition(TPosition::ScreenCenter);
  SetFormStyle(TFormStyle::StayOnTop);
  SetColor(kBackground);

  for (TLabel* label : {&lblTitle, &lblReceived, &lblRate}) {
    label->SetParent(this);
    label->SetTransparent(true);
  }
  SetFont(lblTitle, -16, clWhite);
  lblTitle.SetCaption(kTitleText);
  SetFont(lblReceived, -12, kFigures);
  SetFont(lblRate, -12, kFigures);

  pbDownload.SetParent(this);
  pbDownload.SetColor(kTrack);
  pbDownload.SetBarColor(kBar);
  pbDownload.SetMax(kBarSteps);

  btnCancel.SetParent(this);
  SetFont(btnCancel, -13, clWhite);
  btnCancel.SetColor(kButtonFace);
  btnCancel.SetCaption(kCancelText);
  btnCancel.OnClick = [this](TComponent* s) { btnCancelClick(s); };

  OnClose = [this](TComponent* s, TCloseAction& action) { FormClose(s, action); };
  SetBounds(Left(), Top(), kWidth, kHeight);
  // Comes last because the positions depend on label sizes, which change with font and caption.
  LayoutControls();
}

// No window of the launcher owns it: they are hidden while it shows.
void TFormUpdateProgress::CreateParams(TCreateParams& Params) {
  TForm::CreateParams(Params);
  Params.WndParent = TWindowParent::Desktop;
}

void TFormUpdateProgress::LayoutControls() {
  lblTitle.SetBounds(kMargin, kMargin, lblTitle.Width(), lblTitle.Height());
  pbDownload.SetBounds(kMargin, kBarTop, kWidth - 2 * kMargin, kBarHeight);
  lblReceived.SetBounds(kMargin, kFiguresTop, lblReceived.Width(), lblReceived.Height());
  // Right-aligned by its current width: a label 60 wide starts at 380 - 24 - 60 = 296.
  lblRate.SetBounds(kWidth - kMargin - lblRate.Width(), kFiguresTop, lblRate.Width(),
                    lblRate.Height());
  btnCancel.SetBounds(kWidth - kMargin - kButtonWidth, kHeight - 16 - kButtonHeight, kButtonWidth,
                      kButtonHeight);
}

void TFormUpdateProgress::SetProgress(const TDownloadProgress& progress) {
  // Multiplying before dividing keeps the fraction in integer arithmetic: 5,000,000 of 20,000,000
  // bytes gives 250 of 1000 steps. The maximum is set again because an earlier report without a
  // total may have left it at 0.
  if (progress.Total > 0) {
    pbDownload.SetMax(kBarSteps);
    pbDownload.SetPosition(static_cast<int>(progress.Received * kBarSteps / progress.Total));
  } else {
    pbDownload.SetMax(0);
    pbDownload.StepIt();
  }
  lblReceived.SetCaption(ReceivedText(progress));
  lblRate.SetCaption(RateText(progress));
  LayoutControls();
}

void TFormUpdateProgress::btnCancelClick(TComponent*) {
  Close();
}

void TFormUpdateProgress::FormClose(TComponent*, TCloseAction& Action) {
  // The form must outlive its closing, since the opener may still send progress to it. The flag is
  // set before the callback, so a second close, even one from inside OnCancel, does not run it
  // again.
  Action = TCloseAction::Hide;
  if (FCancelled) {
    return;
  }
  FCancelled = true;
  if (OnCancel) {
    OnCancel();
  }
}

TUpdateProgressWindow::TUpdateProgressWindow(std::function<void()> onCancel) {
  auto& form = Application().NewForm<TFormUpdateProgress>();
  form.OnCancel = std::move(onCancel);
  FHandle = form.Handle();
  form.Show();
}

TUpdateProgressWindow::~TUpdateProgressWindow() {
  if (TFormUpdateProgress* form = Find()) {
    // Hide does not go through FormClose, so ending the display this way does not count as a
    // cancel. Release defers the freeing, which matters when this runs inside one of the form's
    // own handlers.
    form->Hide();
    form->Release();
  }
}

void TUpdateProgressWindow::SetProgress(const TDownloadProgress& progress) {
  if (TFormUpdateProgress* form = Find()) {
    form->SetProgress(progress);
  }
}

TFormUpdateProgress* TUpdateProgressWindow::Find() const {
  // Gives null when the handle has no window or belongs to another kind of window; the callers
  // then do nothing.
  return dynamic_cast<TFormUpdateProgress*>(Application().FindTarget(FHandle));
}
