#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/Form.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/PopupMenu.h"

// A small launcher-like scene built only on the host layer, so that the
// same form code runs on the headless backend and on a real display: an
// artwork window with per-pixel alpha, and a colour-keyed window over it with
// a label, an image and a popup menu.

constexpr TColor kDemoColorKey = 0x1A7085;

// Borderless, layered, showing a drawn artwork (opaque body, transparent
// corners, a half-transparent band at the bottom); a press anywhere drags it.
class DemoArtworkForm : public TForm {
 public:
  DemoArtworkForm();
  static std::unique_ptr<TBitmap> DrawArtwork(int width, int height);
};

// Borderless and colour-keyed: everything not covered by a control is the
// key colour, so it is see-through and click-through. Its bottom-right edges
// resize it; a right press on the image opens the menu at the pointer.
class DemoKeyedForm : public TForm {
 public:
  DemoKeyedForm();

  TLabel& Label() { return label_; }
  TImage& Picture() { return image_; }
  TPopupMenu& Menu() { return menu_; }
  // What the user did, in order ("click image", "menu 打开", ...).
  std::vector<std::string> Log;

 private:
  void HitTest(TMessage& message);

  TLabel& label_;
  TImage& image_;
  TPopupMenu& menu_;
};
