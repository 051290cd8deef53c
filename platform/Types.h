#pragma once

#include <cstdint>

// The basic value types of the host layer. Values and layouts follow the
// Windows ones, so window code reads like the behaviour it implements.

// A top-level window, control or other message target. Never 0 for a live
// target; stable for the target's life.
using THandle = std::uintptr_t;

struct TPoint {
  int X = 0;
  int Y = 0;
  friend bool operator==(const TPoint&, const TPoint&) = default;
};

struct TSize {
  int Width = 0;
  int Height = 0;
  friend bool operator==(const TSize&, const TSize&) = default;
};

struct TRect {
  int Left = 0;
  int Top = 0;
  int Right = 0;
  int Bottom = 0;

  static TRect FromSize(int left, int top, int width, int height) {
    return {left, top, left + width, top + height};
  }
  int Width() const { return Right - Left; }
  int Height() const { return Bottom - Top; }
  TPoint TopLeft() const { return {Left, Top}; }
  bool IsEmpty() const { return Right <= Left || Bottom <= Top; }
  bool Contains(TPoint p) const { return p.X >= Left && p.X < Right && p.Y >= Top && p.Y < Bottom; }
  TRect Offset(int dx, int dy) const { return {Left + dx, Top + dy, Right + dx, Bottom + dy}; }
  friend bool operator==(const TRect&, const TRect&) = default;
};

// 0x00BBGGRR, as on Windows.
using TColor = std::uint32_t;

constexpr TColor RGBColor(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  return static_cast<TColor>(r) | (static_cast<TColor>(g) << 8) | (static_cast<TColor>(b) << 16);
}
constexpr std::uint8_t RedOf(TColor c) {
  return c & 0xFF;
}
constexpr std::uint8_t GreenOf(TColor c) {
  return (c >> 8) & 0xFF;
}
constexpr std::uint8_t BlueOf(TColor c) {
  return (c >> 16) & 0xFF;
}

constexpr TColor clBlack = 0x000000;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clYellow = 0x00FFFF;
constexpr TColor clOlive = 0x008080;
constexpr TColor clBtnFace = 0xF0F0F0;

// A window message as a handler sees it: number, parameters, result.
struct TMessage {
  unsigned Msg = 0;
  std::uintptr_t WParam = 0;
  std::intptr_t LParam = 0;
  std::intptr_t Result = 0;
};

// A message as the application's queue holds it, with its target.
struct TMsg {
  THandle Handle = 0;
  unsigned Message = 0;
  std::uintptr_t WParam = 0;
  std::intptr_t LParam = 0;
};

enum class TMouseButton { Left, Right, Middle };

enum class TShift : std::uint8_t {
  Shift = 1,
  Alt = 2,
  Ctrl = 4,
  Left = 8,
  Right = 16,
  Middle = 32,
  Double = 64,
};

// The keys and mouse buttons held during a mouse event.
class TShiftState {
 public:
  constexpr TShiftState() = default;
  constexpr TShiftState(TShift flag) : bits_(static_cast<std::uint8_t>(flag)) {}

  constexpr bool Contains(TShift flag) const {
    return (bits_ & static_cast<std::uint8_t>(flag)) != 0;
  }
  constexpr bool IsEmpty() const { return bits_ == 0; }
  constexpr TShiftState operator|(TShiftState other) const { return FromBits(bits_ | other.bits_); }
  constexpr TShiftState Without(TShift flag) const {
    return FromBits(bits_ & ~static_cast<std::uint8_t>(flag));
  }
  friend constexpr bool operator==(TShiftState, TShiftState) = default;

 private:
  static constexpr TShiftState FromBits(unsigned bits) {
    TShiftState s;
    s.bits_ = static_cast<std::uint8_t>(bits);
    return s;
  }
  std::uint8_t bits_ = 0;
};

constexpr TShiftState operator|(TShift a, TShift b) {
  return TShiftState(a) | TShiftState(b);
}

enum class TWindowState { Normal, Minimized, Maximized };

enum class TCursor { Default, HandPoint, SizeWE, SizeNS, SizeNWSE, SizeAll };
