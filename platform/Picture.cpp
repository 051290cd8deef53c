/*
 * Loads, holds, copies and draws pictures as decoded pixels. A load reads the whole file into
 * memory, has the concrete class decode it and swaps the result in through SetPixels, which
 * notifies OnChange. A picture holder picks the class by file extension, owns the graphic and
 * passes its change and progress events on to its own handlers. A bitmap is drawn on through a
 * canvas peer tied to its current pixels, so resizing drops that peer first.
 */
#include "platform/Picture.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>

#include "platform/Utf8Path.h"

namespace {

std::string LowerExtension(const std::string& path) {
  auto dot = path.find_last_of('.');
  auto slash = path.find_last_of('/');
  // A dot before the last slash belongs to a folder: "a.b/logo" gives an empty extension,
  // "a.b/Logo.PNG" gives ".png".
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) {
    return {};
  }
  std::string ext = path.substr(dot);
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return ext;
}

std::unique_ptr<TGraphic> GraphicForExtension(const std::string& ext) {
  if (ext == ".png") {
    return std::make_unique<TPngImage>();
  }
  if (ext == ".jpg" || ext == ".jpeg") {
    return std::make_unique<TJPEGImage>();
  }
  return nullptr;
}

}  // namespace

std::vector<std::uint8_t> ReadPictureFile(const std::string& path) {
  std::ifstream file(PathFromUtf8(path), std::ios::binary);
  if (!file) {
    throw EInvalidGraphic("Cannot open file \"" + path + "\"");
  }
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

int TGraphic::Width() const {
  return pixels_ ? pixels_->Width() : 0;
}

int TGraphic::Height() const {
  return pixels_ ? pixels_->Height() : 0;
}

void TGraphic::SetTransparent(bool value) {
  if (value == transparent_) {
    return;
  }
  transparent_ = value;
  Changed();
}

void TGraphic::LoadFromFile(const std::string& path) {
  std::vector<std::uint8_t> data = ReadPictureFile(path);
  LoadFromMemory(data.data(), data.size());
}

void TGraphic::LoadFromMemory(const std::uint8_t* data, std::size_t size) {
  Progress(TProgressStage::Starting, 0);
  // Decode finishes before SetPixels runs, so when it throws the old pixels stay and no Ending
  // stage is reported.
  SetPixels(std::make_shared<TPixels>(Decode(data, size)));
  Progress(TProgressStage::Ending, 100);
}

void TGraphic::Load2xFromFile(const std::string& path) {
  Keep2x(ReadPictureFile(path));
}

void TGraphic::Load2xFromMemory(const std::uint8_t* data, std::size_t size) {
  Keep2x({data, data + size});
}

void TGraphic::Keep2x(std::vector<std::uint8_t> data) {
  // A fresh object, not a change to the old one, which clones may still share.
  version2x_ = std::make_shared<T2xVersion>();
  version2x_->Data = std::move(data);
  Changed();
}

std::shared_ptr<const TPixels> TGraphic::Pixels2x() const {
  if (!version2x_) {
    return nullptr;
  }
  T2xVersion& version = *version2x_;
  if (!version.Decoded) {
    // Set before the attempt, so that unfit data is tried once and not again at every draw.
    version.Decoded = true;
    try {
      TPixels pixels = Decode(version.Data.data(), version.Data.size());
      // A 100 x 50 picture accepts only 200 x 100 here; with any other size Pixels stays null.
      if (pixels.Width() == 2 * Width() && pixels.Height() == 2 * Height()) {
        pixels.SetScale(2);
        version.Pixels = std::make_shared<const TPixels>(std::move(pixels));
      }
    } catch (const EInvalidGraphic&) {
      // Unfit: the picture itself serves every display.
    }
    // The encoded bytes are of no more use, whether or not they decoded.
    version.Data = {};
  }
  return version.Pixels;
}

std::unique_ptr<TGraphic> TGraphic::Clone() const {
  std::unique_ptr<TGraphic> copy = NewOfSameKind();
  copy->transparent_ = transparent_;
  if (pixels_) {
    copy->SetPixels(std::make_shared<TPixels>(*pixels_));
  }
  // The version at twice the resolution is never drawn on: copies share it.
  copy->version2x_ = version2x_;
  return copy;
}

void TGraphic::Draw(TCanvas& canvas, const TRect& rect) const {
  if (Empty() || rect.IsEmpty() || canvas.Peer() == nullptr) {
    return;
  }
  // Below scale 2 Pixels2x is not called, so nothing is decoded for it. The local pointer keeps
  // the sharp pixels alive during the draw.
  const std::shared_ptr<const TPixels> sharp = canvas.DeviceScale() >= 2 ? Pixels2x() : nullptr;
  canvas.Peer()->DrawPixels(sharp ? *sharp : *pixels_, rect);
}

void TGraphic::SetPixels(std::shared_ptr<TPixels> pixels) {
  pixels_ = std::move(pixels);
  // The sharp version matched the old pixels and would show the wrong picture over the new ones.
  version2x_.reset();
  Changed();
}

void TGraphic::Changed() {
  if (OnChange) {
    OnChange();
  }
}

void TGraphic::Progress(TProgressStage stage, std::uint8_t percent) {
  if (OnProgress) {
    OnProgress(*this, stage, percent, false, TRect{0, 0, Width(), Height()}, std::string());
  }
}

TBitmap::TBitmap() : TGraphic(TGraphicKind::Bitmap) {}

TBitmap::TBitmap(int width, int height) : TBitmap() {
  SetSize(width, height);
}

void TBitmap::SetSize(int width, int height) {
  if (width == Width() && height == Height()) {
    return;
  }
  // The canvas lets go of the peer before it is destroyed, and the peer goes before the pixels it
  // draws into. A reference to the canvas kept from earlier draws again only after the next call
  // of Canvas().
  canvas_.SetPeer(nullptr);
  peer_.reset();
  if (width <= 0 || height <= 0) {
    SetPixels(nullptr);
    return;
  }
  SetPixels(std::make_shared<TPixels>(TSize{width, height}));
}

TCanvas& TBitmap::Canvas() {
  if (!peer_ && MutablePixels() != nullptr) {
    peer_ = CanvasPeerOnPixels(*MutablePixels());
    canvas_.SetPeer(peer_.get());
  }
  return canvas_;
}

std::uint32_t* TBitmap::ScanLine(int row) {
  return MutablePixels() != nullptr ? MutablePixels()->Row(row) : nullptr;
}

TPixels TBitmap::Decode(const std::uint8_t*, std::size_t) const {
  throw EInvalidGraphic("Bitmap files are not read");
}

std::unique_ptr<TGraphic> TBitmap::NewOfSameKind() const {
  return std::make_unique<TBitmap>();
}

std::unique_ptr<TGraphic> TPngImage::NewOfSameKind() const {
  return std::make_unique<TPngImage>();
}

std::unique_ptr<TGraphic> TJPEGImage::NewOfSameKind() const {
  return std::make_unique<TJPEGImage>();
}

std::unique_ptr<TGraphic> TIcon::NewOfSameKind() const {
  return std::make_unique<TIcon>();
}

void TPicture::Assign(const TPicture* source) {
  Assign(source != nullptr ? source->Graphic() : nullptr);
}

void TPicture::Assign(const TGraphic* source) {
  // The clone is complete before Adopt frees the old graphic, so a picture can be assigned its own
  // graphic.
  Adopt(source != nullptr ? source->Clone() : nullptr);
}

void TPicture::SetGraphic(std::unique_ptr<TGraphic> graphic) {
  Adopt(std::move(graphic));
}

void TPicture::LoadFromFile(const std::string& path) {
  std::string ext = LowerExtension(path);
  std::unique_ptr<TGraphic> graphic = GraphicForExtension(ext);
  if (!graphic) {
    throw EInvalidGraphic("Unknown picture file extension (" + ext + ")");
  }
  // Set here as well as in Adopt, because loading reports progress before the graphic is adopted.
  graphic->OnProgress = [this](TGraphic& sender, TProgressStage stage, std::uint8_t percent,
                               bool redrawNow, const TRect& r, const std::string& msg) {
    if (OnProgress) {
      OnProgress(sender, stage, percent, redrawNow, r, msg);
    }
  };
  graphic->LoadFromFile(path);
  Adopt(std::move(graphic));
}

// Takes ownership and replaces any handlers the graphic came with. The lambdas capture this, which
// holds because the picture owns the graphic and cannot be copied. OnChange also fires when the
// picture becomes empty.
void TPicture::Adopt(std::unique_ptr<TGraphic> graphic) {
  graphic_ = std::move(graphic);
  if (graphic_) {
    graphic_->OnChange = [this] { Changed(); };
    graphic_->OnProgress = [this](TGraphic& sender, TProgressStage stage, std::uint8_t percent,
                                  bool redrawNow, const TRect& r, const std::string& msg) {
      if (OnProgress) {
        OnProgress(sender, stage, percent, redrawNow, r, msg);
      }
    };
  }
  Changed();
}

void TPicture::Changed() {
  if (OnChange) {
    OnChange();
  }
}
