#pragma once

#include <cstdint>
#include <string>

#include "platform/Browser.h"
#include "platform/Panel.h"

// The frame that carries the game page: one browser filling it, with the
// game page's settings. It filters the windows the page asks for, answers
// the page's message boxes without showing them, and puts the page title in
// the game window's title bar. The game window hooks its navigations.
class TFrameWeb : public TFrame {
 public:
  TFrameWeb();

  TEmbeddedWB& embeddedwb;

 private:
  void embeddedwbNewWindow3(TComponent* Sender, bool& Cancel, const std::string& bstrUrlContext,
                            const std::string& bstrUrl);
  std::int32_t embeddedwbShowMessage(TComponent* Sender, THandle HWND, const std::string& lpstrText,
                                     const std::string& lpstrCaption, unsigned dwType,
                                     int& plResult);
  void embeddedwbTitleChange(TComponent* Sender, const std::string& Text);
};
