#include "windows/uFrameWeb.h"

#include "platform/Fpu.h"
#include "windows/GameWindowLayout.h"
#include "windows/uFormMain.h"

namespace {

constexpr int kDesignWidth = 696;
constexpr int kDesignHeight = 404;

}  // namespace

// The game view is made with the game's settings, so that its page goes through the compositor
// from its start rather than being switched to it while the view starts.
TFrameWeb::TFrameWeb() : embeddedwb(Own<TEmbeddedWB>(GameBrowserSettings())) {
  SetBounds(0, 0, kDesignWidth, kDesignHeight);
  embeddedwb.SetParent(this);
  embeddedwb.SetAlign(TAlign::Client);
  embeddedwb.OnTitleChange = [this](TComponent* s, const std::string& text) {
    embeddedwbTitleChange(s, text);
  };
  embeddedwb.OnNewWindow3 = [this](TComponent* s, bool& cancel, const std::string& context,
                                   const std::string& url) {
    embeddedwbNewWindow3(s, cancel, context, url);
  };
  embeddedwb.OnShowMessage = [this](TComponent* s, THandle wnd, const std::string& text,
                                    const std::string& caption, unsigned type, int& result) {
    return embeddedwbShowMessage(s, wnd, text, caption, type, result);
  };
  SetFpuControlWord(kWindowsFpuControlWord);
}

void TFrameWeb::embeddedwbNewWindow3(TComponent*, bool& Cancel, const std::string&,
                                     const std::string& bstrUrl) {
  // Matches the text anywhere in the URL, case-sensitively, and overwrites Cancel either way:
  // "page?client_command=1" gives true, "page?id=1" gives false and the window may open.
  Cancel = bstrUrl.find("client_command") != std::string::npos;
}

std::int32_t TFrameWeb::embeddedwbShowMessage(TComponent*, THandle, const std::string&,
                                              const std::string&, unsigned, int& plResult) {
  // Ok tells the browser the message was handled, so it shows no box of its own; a page's confirm
  // gets the Cancel answer.
  plResult = MsgBox::IdCancel;
  return HResult::Ok;
}

void TFrameWeb::embeddedwbTitleChange(TComponent*, const std::string& Text) {
  if (FormMain == nullptr) {
    return;
  }
  TLabel& title = FormMain->lblwebtitle;
  title.SetCaption(Text);
  // Must follow SetCaption, so that Width is read with the new title in place.
  FormMain->lblBackservicelist.SetLeft(game_layout::ReturnLinkLeft(title.Left(), title.Width()));
}
