#include "windows/LayeredImage.h"

#include "platform/Debug.h"
#include "platform/Form.h"
#include "platform/Picture.h"

std::uint8_t ConstantAlphaOf(int percent) {
  if (percent < 0 || percent > 100) {
    percent = 100;
  }
  // In integers: 2.55 has no exact binary form, and 127.5 must round to 128.
  int scaled = percent * 255;
  int alpha = scaled / 100;
  int remainder = scaled % 100;
  if (remainder > 50 || (remainder == 50 && alpha % 2 == 1)) {
    ++alpha;
  }
  return static_cast<std::uint8_t>(alpha);
}

void ShowLayeredImage(TForm& window, const std::string& path, const std::string& path2x,
                      int percent) {
  window.SetWindowLong(WindowLong::ExStyle,
                       window.GetWindowLong(WindowLong::ExStyle) | ExStyle::Layered);
  TPngImage picture;
  try {
    picture.LoadFromFile(path);
  } catch (const EInvalidGraphic& error) {
    dbgln_if(DebugArea::Window, "picture ", path, " cannot be shown: ", error.what());
    // A fully transparent picture of the window's own size: nothing shows.
    window.UpdateLayeredWindow(TBitmap(window.Width(), window.Height()), ConstantAlphaOf(percent));
    return;
  }
  // Only a scaled display reads the sharper picture: the start at scale 1
  // does not wait for a file it would never show.
  if (window.DeviceScale() >= 2) {
    try {
      picture.Load2xFromFile(path2x);
    } catch (const EInvalidGraphic& error) {
      // Scaled displays show the picture above, scaled up.
      dbgln_if(DebugArea::Window, "picture ", path2x, " is left out: ", error.what());
    }
  }
  window.UpdateLayeredWindow(picture, ConstantAlphaOf(percent));
}
