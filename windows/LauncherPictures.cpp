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
  if (!bytes.empty()) {
    graphic->LoadFromMemory(bytes.data(), bytes.size());
  }
  return graphic;
}
