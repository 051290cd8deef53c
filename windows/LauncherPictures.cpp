/*
 * Chooses the decoder by the name's ending, where anything but a lower-case ".png" counts as JPEG,
 * then loads the embedded bytes.
 */
#include "windows/LauncherPictures.h"

#include "assets/DesignData.h"

std::unique_ptr<TGraphic> DesignPicture(std::string_view name) {
  std::unique_ptr<TGraphic> graphic;
  if (name.ends_with(".png")) {
    graphic = std::make_unique<TPngImage>();
  } else {
    graphic = std::make_unique<TJPEGImage>();
  }
  std::span<const unsigned char> bytes = DesignData(name);
  // An unknown name yields an empty graphic, not a null pointer.
  if (bytes.empty()) {
    return graphic;
  }
  graphic->LoadFromMemory(bytes.data(), bytes.size());
  std::span<const unsigned char> bytes2x = DesignData2x(name);
  if (!bytes2x.empty()) {
    graphic->Load2xFromMemory(bytes2x.data(), bytes2x.size());
  }
  return graphic;
}
