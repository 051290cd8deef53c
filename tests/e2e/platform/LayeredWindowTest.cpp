/*
 * Draws a PNG with three bands of different alpha, hands it to a borderless form through
 * UpdateLayeredWindow and reads screen pixels to see how it blends with a green form beneath. The
 * layered form keeps its position but takes its size from the picture. A click on the transparent
 * band must land on the form beneath. Each case runs all of this with another constant alpha.
 */
#include <cairo.h>

#include "platform/Picture.h"
#include "tests/e2e/platform/GtkBackendFixture.h"

using wgqb::testsupport::Rgb;
namespace input = wgqb::testsupport::input;

namespace {

constexpr Rgb kGreen{0, 255, 0};

// 240 x 160: an opaque red third, a half-transparent blue third and a fully
// transparent third.
std::string WriteArtwork(const std::filesystem::path& folder) {
  // A new image surface starts fully transparent, so the last third, x from 160 to 239, is simply
  // left undrawn.
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 240, 160);
  cairo_t* cr = cairo_create(surface);
  cairo_set_source_rgba(cr, 1, 0, 0, 1);
  cairo_rectangle(cr, 0, 0, 80, 160);
  cairo_fill(cr);
  // The divisor is a double because 128 / 255 in integers would be 0 and the band would vanish.
  cairo_set_source_rgba(cr, 0, 0, 1, 128 / 255.0);
  cairo_rectangle(cr, 80, 0, 80, 160);
  cairo_fill(cr);
  cairo_destroy(cr);
  const std::string path = (folder / "artwork.png").string();
  cairo_surface_write_to_png(surface, path.c_str());
  cairo_surface_destroy(surface);
  return path;
}

class TArtworkForm : public TForm {
 public:
  TArtworkForm() {
    SetBorderStyle(TFormBorderStyle::None);
    SetCaption("artwork");
    // Differs from the picture's 240 x 160, so the geometry check passes only if
    // UpdateLayeredWindow resizes the form.
    SetBounds(150, 150, 50, 50);
  }
};

struct LayeredCase {
  std::uint8_t ConstantAlpha;
  Rgb Opaque;     // red over green
  Rgb HalfAlpha;  // blue at alpha 128 over green
};

void PrintTo(const LayeredCase& c, std::ostream* os) {
  *os << "opacity " << int(c.ConstantAlpha);
}

class LayeredWindowTest : public GtkBackendTest,
                          public ::testing::WithParamInterface<LayeredCase> {};

TEST_P(LayeredWindowTest, TakesThePicturesSizeAndShowsItsAlphaTimesTheOpacity) {
  const LayeredCase& c = GetParam();
  auto& beneath = Application().CreateForm<TPlainForm>("beneath", TRect{100, 100, 500, 400},
                                                       RGBColor(0, 255, 0));
  int pressesBeneath = 0;
  beneath.OnMouseDown = [&](TComponent*, TMouseButton, TShiftState, int, int) { ++pressesBeneath; };
  ShowAndWait(beneath);
  auto& artwork = Application().NewForm<TArtworkForm>();
  // The other extended style bits are kept. The layered bit goes in before UpdateLayeredWindow,
  // which on Windows fails for a window without it.
  artwork.SetWindowLong(WindowLong::ExStyle,
                        artwork.GetWindowLong(WindowLong::ExStyle) | ExStyle::Layered);
  TPngImage picture;
  picture.LoadFromFile(WriteArtwork(Stack().Root()));
  ASSERT_TRUE(artwork.UpdateLayeredWindow(picture, c.ConstantAlpha));
  ShowAndWait(artwork);

  EXPECT_TRUE(WaitFor([&] {
    return Geometry(artwork) == wgqb::testsupport::ScreenRect{150, 150, 240, 160};
  }));
  // The form starts at 150, 150, so x = 190, 270 and 350 lie 40, 120 and 200 pixels into the
  // picture, the middle of each 80-pixel band.
  EXPECT_TRUE(PixelBecomes(190, 230, c.Opaque));
  EXPECT_TRUE(PixelBecomes(270, 230, c.HalfAlpha));
  EXPECT_TRUE(PixelBecomes(350, 230, kGreen));

  // Fully transparent pixels let the pointer through, as they let the eye.
  input::Click(350, 230);
  EXPECT_TRUE(WaitFor([&] { return pressesBeneath == 1; }));
}

// Each colour is the picture's share plus the green left showing. At opacity 128 the red band
// gives red 128 and green 255 - 128 = 127; the blue band has 128 * 128 / 255, about 64, of blue
// and 255 - 64 = 191 of green.
INSTANTIATE_TEST_SUITE_P(Opacity, LayeredWindowTest,
                         ::testing::Values(LayeredCase{255, {255, 0, 0}, {0, 127, 128}},
                                           LayeredCase{128, {128, 127, 0}, {0, 191, 64}}),
                         [](const auto& info) {
                           return "Alpha" + std::to_string(info.param.ConstantAlpha);
                         });

}  // namespace
