#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/Font.h"
#include "platform/Types.h"

class TPixels;
class IPaintBufferPeer;

enum class TPenStyle { Solid, Dash };

struct TPen {
  TColor Color = clBlack;
  TPenStyle Style = TPenStyle::Solid;
  int Width = 1;
};

// What a backend draws with: one drawing surface in logical pixels (the
// window's client area, a bitmap's pixels, a paint buffer). TCanvas keeps
// the font, brush and pen and calls these with them; a backend implements
// them over its own library (cairo and pango on Linux, GDI+ on Windows).
// Everything is drawn with antialiasing at the surface's device scale.
class ICanvasPeer {
 public:
  virtual ~ICanvasPeer() = default;

  // Device pixels per logical pixel of the surface (see IWindowPeer::DeviceScale).
  virtual int DeviceScale() const = 0;

  // Drawing state: Restore() returns to the state of the matching Save().
  virtual void Save() = 0;
  virtual void Restore() = 0;
  // Moves the origin by (dx, dy) logical pixels.
  virtual void Translate(int dx, int dy) = 0;
  // Limits drawing to `rect` as well as to the current clip.
  virtual void ClipRect(const TRect& rect) = 0;

  virtual void FillRect(const TRect& rect, TColor color) = 0;
  // `radius` is already at most half the shorter side.
  virtual void FillRoundRect(const TRect& rect, int radius, TColor color) = 0;
  // The outline lies inside `rect`, `pen.Width` wide.
  virtual void FrameRect(const TRect& rect, const TPen& pen) = 0;
  // Draws `pixels` (at their own device scale) scaled into `rect`, smoothly
  // filtered, the edges padded rather than faded.
  virtual void DrawPixels(const TPixels& pixels, const TRect& rect) = 0;

  // One line of text with its top-left corner at (x, y), in the font's colour.
  virtual void DrawText(int x, int y, const TFont& font, const std::string& text) = 0;
  virtual TSize TextExtent(const TFont& font, const std::string& text) const = 0;

  // Starts buffered painting of `rect`: see TPaintBuffer.
  virtual std::unique_ptr<IPaintBufferPeer> BeginPaintBuffer(const TRect& rect) = 0;
};

// A backend's buffer for one rectangle of a canvas peer (BeginBufferedPaint
// on Windows). It starts fully transparent, at the target's device scale.
class IPaintBufferPeer {
 public:
  virtual ~IPaintBufferPeer() = default;
  // Draws into the buffer, in the target's coordinates.
  virtual ICanvasPeer& Canvas() = 0;
  // Sets the alpha of every buffered pixel inside `rect` (target coordinates),
  // leaving the colour as it is.
  virtual void SetAlpha(const TRect& rect, std::uint8_t alpha) = 0;
  // Copies the buffer over its rectangle of the target when `updateTarget`.
  // Only the first call does anything.
  virtual void End(bool updateTarget) = 0;
};

// The host's painting service, chosen when the program is linked (platform/
// cairo on Linux, platform/win32 on Windows): a canvas peer that draws into
// `pixels`, which must outlive it, and the extent of text without any surface.
std::unique_ptr<ICanvasPeer> CanvasPeerOnPixels(TPixels& pixels);
TSize MeasureTextExtent(const TFont& font, const std::string& text);
