#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Picture.h"
#include "platform/Types.h"

// Single-colour pictures of each kind, and ways to tell them apart again.

std::unique_ptr<TBitmap> SolidBitmap(int width, int height, TColor colour);
std::unique_ptr<TPngImage> SolidPng(int width, int height, TColor colour);
std::unique_ptr<TJPEGImage> SolidJpeg(int width, int height, TColor colour);
std::unique_ptr<TIcon> SolidIcon(int width, int height, TColor colour);

// PNG file bytes of a single-colour picture.
std::vector<unsigned char> SolidPngBytes(int width, int height, TColor colour);
void WriteBytes(const std::filesystem::path& path, const std::vector<unsigned char>& bytes);

// The colour of the top-left pixel of a picture; nothing when it is empty.
std::optional<TColor> ColourOf(const TPicture& picture);

// Whether two colours differ by at most `tolerance` in each channel (JPEG
// does not keep colours exactly).
bool NearColour(TColor a, TColor b, int tolerance = 8);

// A fresh folder under the system's temporary folder, removed with its
// content.
class TTempFolder {
 public:
  TTempFolder();
  ~TTempFolder();
  TTempFolder(const TTempFolder&) = delete;
  TTempFolder& operator=(const TTempFolder&) = delete;

  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};
