#pragma once

#include <cstdint>

// The control word that the windows hosting web pages set: every exception
// masked, 64-bit precision, round to nearest.
inline constexpr std::uint16_t kWindowsFpuControlWord = 0x133F;

// Sets the x87 floating-point control word of the calling thread. Does
// nothing on processors without an x87 unit.
void SetFpuControlWord(std::uint16_t controlWord);
// The calling thread's x87 control word; 0 without an x87 unit.
std::uint16_t FpuControlWord();
