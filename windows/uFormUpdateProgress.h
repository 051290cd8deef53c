#pragma once

#include <functional>

#include "controls/FlatButton.h"
#include "controls/ProgressBar.h"
#include "platform/Form.h"
#include "platform/Label.h"
#include "windows/DownloadProgress.h"

// The small window shown while the update checker downloads the installer:
// "正在下載更新…", a progress bar, the bytes received of the total, the rate
// and a cancel button. It stands centred on the screen above other windows,
// with a taskbar entry of its own, since the launcher's windows are hidden
// meanwhile. Cancelling, by the button or by closing the window, hides it and
// runs OnCancel, once.
class TFormUpdateProgress : public TForm {
 public:
  TFormUpdateProgress();

  void SetProgress(const TDownloadProgress& progress);

  std::function<void()> OnCancel;

  TLabel& lblTitle;
  TProgressBar& pbDownload;
  TLabel& lblReceived;
  TLabel& lblRate;
  TFlatButton& btnCancel;

 protected:
  void CreateParams(TCreateParams& Params) override;

 private:
  void FormClose(TComponent* Sender, TCloseAction& Action);
  void btnCancelClick(TComponent* Sender);
  void LayoutControls();

  bool FCancelled = false;
};

// The progress window as its opener holds it: made and shown by the
// constructor, hidden and freed with the object. It is held by handle, so a
// window that the application has already destroyed (at its end) is never
// touched. GUI thread only.
class TUpdateProgressWindow {
 public:
  explicit TUpdateProgressWindow(std::function<void()> onCancel);
  ~TUpdateProgressWindow();
  TUpdateProgressWindow(const TUpdateProgressWindow&) = delete;
  TUpdateProgressWindow& operator=(const TUpdateProgressWindow&) = delete;

  void SetProgress(const TDownloadProgress& progress);

 private:
  TFormUpdateProgress* Find() const;

  THandle FHandle = 0;
};
