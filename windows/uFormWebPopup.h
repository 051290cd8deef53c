#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/Browser.h"
#include "platform/Form.h"
#include "platform/Image.h"
#include "platform/Panel.h"
#include "platform/Timer.h"
#include "popup/uPopupManager.h"

// The announcement window: one web page in a small borderless window without
// a taskbar entry. It loads the page just outside the work area's
// bottom-right corner, moves flush into that corner above other windows
// (without taking the focus) when the page has first loaded, and records the
// announcement as shown. It hides on a click on the close mark, on a
// navigation error, and when its auto-close time runs out; closing never
// frees it.
class TFormWebPopup : public TForm {
 public:
  TFormWebPopup();

  // Starts the auto-close time (ADelay ms; 0 none; negative 120000 ms) and
  // the page. AWidth and AHeight are not used: the window keeps its size.
  void InitPopupParam(const std::string& APopupUrl, std::int32_t APopupId, std::int32_t ADelay,
                      std::int32_t AWidth, std::int32_t AHeight);

  void WndProc(TMessage& Message) override;
  void PeerStateChanged(TWindowState state) override;

  TPanel& pnl1;
  TImage& imgBack;
  TImage& imgClose;
  TEmbeddedWB& embdwbComment;
  TTimer& tmrAutoClose;

 protected:
  void CreateParams(TCreateParams& Params) override;

 private:
  void FormCreate(TComponent* Sender);
  void imgCloseClick(TComponent* Sender);
  void tmrAutoCloseTimer(TComponent* Sender);
  void embdwbCommentBeforeNavigate2(TComponent* Sender, const std::string& URL, bool& Cancel);
  void embdwbCommentNavigateComplete2(TComponent* Sender, const std::string& URL);
  void embdwbCommentNavigateError(TComponent* Sender, const std::string& URL,
                                  std::int32_t StatusCode, bool& Cancel);
  void ShowAtCorner(bool show);
  void RecordAsShown();

  std::int32_t FPopupId = 0;
  std::string FIniFileName;
  bool FIsShowedWindow = false;
  // The page whose load failed: the engine goes on to show its error
  // document, and that is no page of the announcement.
  std::string FFailedUrl;
};

// A new announcement window for the scheduler; freeing the result frees the
// window, unless the application has freed it already. GUI thread only.
std::unique_ptr<IPopupWindow> NewFormWebPopup();
