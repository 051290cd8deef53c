#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/Canvas.h"
#include "platform/Pixels.h"
#include "platform/Types.h"

// A picture file or buffer that cannot be decoded, or a file kind that no
// graphic class reads.
class EInvalidGraphic : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// An operation that the object's current state does not allow.
class EInvalidOperation : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

enum class TGraphicKind { Bitmap, Png, Jpeg, Icon, Metafile };
enum class TProgressStage { Starting, Running, Ending };

class TGraphic;
using TProgressEvent =
    std::function<void(TGraphic& Sender, TProgressStage Stage, std::uint8_t PercentDone,
                       bool RedrawNow, const TRect& R, const std::string& Msg)>;

// An image of one kind. Whatever the kind, the pixels are held decoded as
// portable premultiplied pixels (TPixels). It may also hold a version at twice the
// resolution, which is drawn in its place on targets of device scale 2 or
// more; size, pixels and hit tests are always those of the picture itself.
class TGraphic {
 public:
  virtual ~TGraphic() = default;
  TGraphic(const TGraphic&) = delete;
  TGraphic& operator=(const TGraphic&) = delete;

  TGraphicKind Kind() const { return kind_; }
  int Width() const;
  int Height() const;
  bool Empty() const { return Width() == 0 || Height() == 0; }

  bool Transparent() const { return transparent_; }
  void SetTransparent(bool value);
  // Whether pixels may be partly transparent (per-pixel alpha).
  virtual bool SupportsPartialTransparency() const = 0;
  // Pictures are true colour: no palette.
  std::uintptr_t Palette() const { return 0; }
  bool PaletteModified() const { return paletteModified_; }
  void SetPaletteModified(bool value) { paletteModified_ = value; }

  // Decodes a whole file or buffer; on failure throws EInvalidGraphic and
  // keeps the previous content.
  void LoadFromFile(const std::string& path);
  void LoadFromMemory(const std::uint8_t* data, std::size_t size);

  // Keeps the version at twice the resolution as it is encoded; call it after
  // loading the picture, which drops any earlier version. It is decoded only
  // when first needed, so that displays at scale 1 never pay for it, and left
  // out then when it cannot be decoded or is not exactly twice the picture's
  // size. The file is read at once: it throws EInvalidGraphic when it cannot.
  void Load2xFromMemory(const std::uint8_t* data, std::size_t size);
  void Load2xFromFile(const std::string& path);

  // A new graphic of the same kind and content.
  std::unique_ptr<TGraphic> Clone() const;

  // Draws scaled into `rect` on `canvas`: from the version at twice the
  // resolution when there is one and the canvas's device scale is 2 or more.
  void Draw(TCanvas& canvas, const TRect& rect) const;
  // The pixels; nullptr while empty. A backend may keep the shared form for
  // as long as it shows them.
  const TPixels* Pixels() const { return pixels_.get(); }
  std::shared_ptr<const TPixels> SharedPixels() const { return pixels_; }
  // The version at twice the resolution, decoded now if it is not yet, with a
  // device scale of 2 so that it draws at the picture's size; nullptr when
  // there is none or it is unfit.
  std::shared_ptr<const TPixels> Pixels2x() const;

  std::function<void()> OnChange;
  TProgressEvent OnProgress;

 protected:
  explicit TGraphic(TGraphicKind kind) : kind_(kind) {}
  virtual TPixels Decode(const std::uint8_t* data, std::size_t size) const = 0;
  virtual std::unique_ptr<TGraphic> NewOfSameKind() const = 0;
  void SetPixels(std::shared_ptr<TPixels> pixels);
  TPixels* MutablePixels() { return pixels_.get(); }
  void Changed();

 private:
  void Progress(TProgressStage stage, std::uint8_t percent);
  void Keep2x(std::vector<std::uint8_t> data);

  // Encoded until first needed, then decoded once for the graphic and its copies.
  struct T2xVersion {
    std::vector<std::uint8_t> Data;
    std::shared_ptr<const TPixels> Pixels;
    bool Decoded = false;
  };

  TGraphicKind kind_;
  std::shared_ptr<TPixels> pixels_;
  std::shared_ptr<T2xVersion> version2x_;
  bool transparent_ = false;
  bool paletteModified_ = false;
};

// A bitmap that can be drawn on through its own canvas.
class TBitmap : public TGraphic {
 public:
  TBitmap();
  TBitmap(int width, int height);

  void SetSize(int width, int height);
  void SetWidth(int width) { SetSize(width, Height()); }
  void SetHeight(int height) { SetSize(Width(), height); }
  // Drawing on this canvas draws into the bitmap.
  TCanvas& Canvas();
  // The pixels of one row, from the top, to read or write (Width() of them,
  // premultiplied 0xAARRGGBB); nullptr while the bitmap is empty.
  std::uint32_t* ScanLine(int row);
  bool SupportsPartialTransparency() const override { return true; }

 protected:
  TPixels Decode(const std::uint8_t* data, std::size_t size) const override;
  std::unique_ptr<TGraphic> NewOfSameKind() const override;

 private:
  std::unique_ptr<ICanvasPeer> peer_;
  TCanvas canvas_;
};

class TPngImage : public TGraphic {
 public:
  TPngImage() : TGraphic(TGraphicKind::Png) {}
  bool SupportsPartialTransparency() const override { return true; }

 protected:
  TPixels Decode(const std::uint8_t* data, std::size_t size) const override;
  std::unique_ptr<TGraphic> NewOfSameKind() const override;
};

class TJPEGImage : public TGraphic {
 public:
  TJPEGImage() : TGraphic(TGraphicKind::Jpeg) {}
  bool SupportsPartialTransparency() const override { return false; }

 protected:
  TPixels Decode(const std::uint8_t* data, std::size_t size) const override;
  std::unique_ptr<TGraphic> NewOfSameKind() const override;
};

// An icon; its files are PNG images.
class TIcon : public TGraphic {
 public:
  TIcon() : TGraphic(TGraphicKind::Icon) {}
  bool SupportsPartialTransparency() const override { return true; }

 protected:
  TPixels Decode(const std::uint8_t* data, std::size_t size) const override;
  std::unique_ptr<TGraphic> NewOfSameKind() const override;
};

// Holds one graphic or none (empty). Assigning copies the graphic.
class TPicture {
 public:
  TPicture() = default;
  TPicture(const TPicture&) = delete;
  TPicture& operator=(const TPicture&) = delete;

  TGraphic* Graphic() const { return graphic_.get(); }
  bool HasGraphic() const { return graphic_ != nullptr; }
  int Width() const { return graphic_ ? graphic_->Width() : 0; }
  int Height() const { return graphic_ ? graphic_->Height() : 0; }

  // Copies the source's graphic (nullptr or an empty picture empties this
  // one), then notifies OnChange.
  void Assign(const TPicture* source);
  void Assign(const TGraphic* source);
  void SetGraphic(std::unique_ptr<TGraphic> graphic);
  // The kind comes from the extension: ".png" PNG, ".jpg"/".jpeg" JPEG,
  // ".bmp" is not read. Throws EInvalidGraphic; the content stays then.
  void LoadFromFile(const std::string& path);

  std::function<void()> OnChange;
  TProgressEvent OnProgress;

 private:
  void Changed();
  void Adopt(std::unique_ptr<TGraphic> graphic);

  std::unique_ptr<TGraphic> graphic_;
};

// Reads a whole file; throws EInvalidGraphic when it cannot.
std::vector<std::uint8_t> ReadPictureFile(const std::string& path);
