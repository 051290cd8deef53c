/*
 * Loads pictures into cairo surfaces, draws them scaled, and passes changes and progress up to the
 * owner. Loading runs from the bytes through the kind's Decode to SetSurface, which replaces the
 * pixels, drops the double-resolution version and raises OnChange. A TPicture owns its graphic and
 * hooks both of its events in Adopt, so a change made directly on the graphic reaches the
 * picture's own listeners. Double-resolution data stays encoded until Surface2x first needs it,
 * and clones share one record of it.
 */
#include "platform/Picture.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>

namespace {

TSurfacePtr CopySurface(cairo_surface_t* source) {
  int width = cairo_image_surface_get_width(source);
  int height = cairo_image_surface_get_height(source);
  TSurfacePtr copy(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
  TCairoPtr context(cairo_create(copy.get()));
  // SOURCE replaces the target's pixels, alpha included, instead of blending over them.
  cairo_set_operator(context.get(), CAIRO_OPERATOR_SOURCE);
  cairo_set_source_surface(context.get(), source, 0, 0);
  cairo_paint(context.get());
  cairo_surface_flush(copy.get());
  return copy;
}

std::string LowerExtension(const std::string& path) {
  auto dot = path.find_last_of('.');
  auto slash = path.find_last_of('/');
  // A dot before the last slash belongs to a directory: "/a.b/c" has no extension, while
  // "/a.b/C.JPG" gives ".jpg", dot included.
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
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    throw EInvalidGraphic("Cannot open file \"" + path + "\"");
  }
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

int TGraphic::Width() const {
  return surface_ ? cairo_image_surface_get_width(surface_.get()) : 0;
}

int TGraphic::Height() const {
  return surface_ ? cairo_image_surface_get_height(surface_.get()) : 0;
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
  // Decode throws before SetSurface runs, so a failed load leaves the old pixels in place and
  // never reports the Ending stage.
  SetSurface(Decode(data, size));
  Progress(TProgressStage::Ending, 100);
}

void TGraphic::Load2xFromFile(const std::string& path) {
  Keep2x(ReadPictureFile(path));
}

void TGraphic::Load2xFromMemory(const std::uint8_t* data, std::size_t size) {
  Keep2x({data, data + size});
}

void TGraphic::Keep2x(std::vector<std::uint8_t> data) {
  // Makes a new record instead of refilling the old one, which clones may still share.
  version2x_ = std::make_shared<T2xVersion>();
  version2x_->Data = std::move(data);
  Changed();
}

cairo_surface_t* TGraphic::Surface2x() const {
  if (!version2x_) {
    return nullptr;
  }
  T2xVersion& version = *version2x_;
  if (!version.Decoded) {
    // Set before the attempt, so data that fails to decode is not tried again on every draw.
    version.Decoded = true;
    try {
      TSurfacePtr surface = Decode(version.Data.data(), version.Data.size());
      // Compares real pixels: a 32 by 32 picture accepts only a 64 by 64 version.
      if (cairo_image_surface_get_width(surface.get()) == 2 * Width() &&
          cairo_image_surface_get_height(surface.get()) == 2 * Height()) {
        cairo_surface_set_device_scale(surface.get(), 2, 2);
        version.Surface = std::move(surface);
      }
    } catch (const EInvalidGraphic&) {
      // Unfit: the picture itself serves every display.
    }
    // The encoded bytes have no further use, whether decoding worked or not.
    version.Data = {};
  }
  return version.Surface.get();
}

std::unique_ptr<TGraphic> TGraphic::Clone() const {
  std::unique_ptr<TGraphic> copy = NewOfSameKind();
  copy->transparent_ = transparent_;
  if (surface_) {
    copy->SetSurface(CopySurface(surface_.get()));
  }
  // The version at twice the resolution is never drawn on: copies share it.
  copy->version2x_ = version2x_;
  return copy;
}

void TGraphic::Draw(cairo_t* context, const TRect& rect) const {
  if (Empty() || rect.IsEmpty()) {
    return;
  }
  cairo_save(context);
  // The clip is needed because the paint below has no bounds of its own, and the padding would
  // spread the edge pixels over the rest of the target.
  cairo_rectangle(context, rect.Left, rect.Top, rect.Width(), rect.Height());
  cairo_clip(context);
  cairo_translate(context, rect.Left, rect.Top);
  // A 100 by 50 picture in a 200 by 50 rectangle is scaled by 2 and 1. The same factors fit the
  // sharp version, whose device scale makes it measure the same.
  cairo_scale(context, static_cast<double>(rect.Width()) / Width(),
              static_cast<double>(rect.Height()) / Height());
  cairo_surface_t* sharp = DeviceScaleOf(context) >= 2 ? Surface2x() : nullptr;
  cairo_set_source_surface(context, sharp != nullptr ? sharp : surface_.get(), 0, 0);
  cairo_pattern_set_filter(cairo_get_source(context), CAIRO_FILTER_GOOD);
  // Samples beyond the border repeat the edge pixels; otherwise a scaled picture would fade to
  // transparent at its edges.
  cairo_pattern_set_extend(cairo_get_source(context), CAIRO_EXTEND_PAD);
  cairo_paint(context);
  cairo_restore(context);
}

void TGraphic::SetSurface(TSurfacePtr surface) {
  surface_ = std::move(surface);
  // It belonged to the old pixels and may not match the new ones.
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
  // The context draws on the old surface, so it goes first; Canvas() makes another for the new
  // surface when asked.
  context_.reset();
  canvas_.SetHandle(nullptr);
  if (width <= 0 || height <= 0) {
    SetSurface(nullptr);
    return;
  }
  SetSurface(TSurfacePtr(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)));
}

TCanvas& TBitmap::Canvas() {
  // An empty bitmap gets no context, and its canvas is returned without a handle.
  if (!context_ && Surface() != nullptr) {
    context_.reset(cairo_create(Surface()));
    canvas_.SetHandle(context_.get());
  }
  return canvas_;
}

TSurfacePtr TBitmap::Decode(const std::uint8_t*, std::size_t) const {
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
  // The clone is complete before Adopt drops the old graphic, so assigning a picture to itself
  // works.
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
  // Adopt hooks the events only after loading, so progress has to be forwarded from here while the
  // file is decoded. A failure throws before Adopt, and the current graphic stays.
  graphic->OnProgress = [this](TGraphic& sender, TProgressStage stage, std::uint8_t percent,
                               bool redrawNow, const TRect& r, const std::string& msg) {
    if (OnProgress) {
      OnProgress(sender, stage, percent, redrawNow, r, msg);
    }
  };
  graphic->LoadFromFile(path);
  Adopt(std::move(graphic));
}

void TPicture::Adopt(std::unique_ptr<TGraphic> graphic) {
  graphic_ = std::move(graphic);
  if (graphic_) {
    // Capturing `this` relies on TPicture not being copyable, so the graphic cannot end up in
    // another picture with this hook.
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
