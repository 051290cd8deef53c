#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "platform/Pixels.h"
#include "platform/Types.h"

// PNG files for tests, written by libpng from portable pixels (straight
// RGBA, as an image editor saves them).
std::vector<std::uint8_t> EncodePng(const TPixels& pixels);
void WritePngFile(const TPixels& pixels, const std::filesystem::path& path);

// Pixels of one colour and alpha, premultiplied.
TPixels UniformPixels(TSize size, TColor colour, std::uint8_t alpha = 255);
