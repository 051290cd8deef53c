#pragma once

#include "tools/artwork/Cairo.h"

#include <filesystem>

// The login window's colour key (red 133, green 112, blue 26): any pixel of that exact colour
// in a login picture would turn see-through, so no picture may contain it.
constexpr unsigned char kColourKeyRed = 133;
constexpr unsigned char kColourKeyGreen = 112;
constexpr unsigned char kColourKeyBlue = 26;

// `path` names the picture at scale 1 ("login/min.jpg"); a picture at a larger scale goes to
// the same name with "@<scale>x" before the extension ("login/min@2x.jpg").

// Writes the picture as PNG with its alpha channel; pixels of the colour key are moved one
// step of blue away from it first.
void WritePng(Picture& picture, const std::filesystem::path& path);

// Writes the picture, flattened on black, as a baseline JPEG of fixed quality and checks that
// decoding it gives no pixel of the colour key. Throws std::runtime_error when it does.
void WriteJpeg(Picture& picture, const std::filesystem::path& path);
