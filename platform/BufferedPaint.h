#pragma once

#include <cstdint>
#include <memory>

#include "platform/Canvas.h"
#include "platform/CanvasPeer.h"
#include "platform/Types.h"

// Buffered painting of one rectangle of a canvas. From the start, the canvas
// draws into the buffer, in its own coordinates; closing the buffer gives the
// canvas its surface back and copies the buffer over that rectangle of it in
// one step. The buffer starts fully transparent. It is closed, with the copy,
// when it goes out of scope, so a failure while drawing still updates the
// target. The buffer has as many pixels per unit as the target (its device
// scale), so what it holds is as sharp as what is drawn on the target directly.
class TPaintBuffer {
 public:
  TPaintBuffer(TCanvas& canvas, const TRect& rect) : canvas_(canvas), target_(canvas.Peer()) {
    if (target_ != nullptr) {
      buffer_ = target_->BeginPaintBuffer(rect);
      canvas_.SetPeer(&buffer_->Canvas());
    }
  }
  ~TPaintBuffer() { End(true); }
  TPaintBuffer(const TPaintBuffer&) = delete;
  TPaintBuffer& operator=(const TPaintBuffer&) = delete;

  // Sets the alpha byte of every buffered pixel inside `rect` (canvas
  // coordinates) to `alpha`, leaving the colour bytes as they are.
  void SetAlpha(const TRect& rect, std::uint8_t alpha) {
    if (buffer_) {
      buffer_->SetAlpha(rect, alpha);
    }
  }

  // Closes the buffer, copying it onto the target when `updateTarget`. Only
  // the first call does anything.
  void End(bool updateTarget) {
    if (!buffer_) {
      return;
    }
    canvas_.SetPeer(target_);
    buffer_->End(updateTarget);
    buffer_.reset();
  }

 private:
  TCanvas& canvas_;
  ICanvasPeer* target_;
  std::unique_ptr<IPaintBufferPeer> buffer_;
};
