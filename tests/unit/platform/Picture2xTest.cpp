#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/Canvas.h"
#include "platform/CanvasPeer.h"
#include "platform/Picture.h"
#include "platform/Pixels.h"
#include "tests/unit/platform/PictureFiles.h"

namespace {

constexpr int kSize = 8;

// What a graphic drawn at its own size in the top-left corner leaves on a
// transparent target of logical kSize x kSize at a device scale.
class DrawnPicture {
 public:
  DrawnPicture(const TGraphic& graphic, int scale)
      : pixels_({kSize * scale, kSize * scale}, scale) {
    const std::unique_ptr<ICanvasPeer> peer = CanvasPeerOnPixels(pixels_);
    TCanvas(peer.get()).Draw(0, 0, graphic);
  }

  // Device pixel (x, y) as premultiplied ARGB.
  std::uint32_t Pixel(int x, int y) const { return pixels_.At(x, y); }
  std::uint32_t Centre() const { return Pixel(pixels_.Width() / 2, pixels_.Height() / 2); }

 private:
  TPixels pixels_;
};

bool IsRed(std::uint32_t pixel) {
  return ((pixel >> 16) & 0xFF) > 0xE0 && (pixel & 0xFF) < 0x20;
}

bool IsBlue(std::uint32_t pixel) {
  return ((pixel >> 16) & 0xFF) < 0x20 && (pixel & 0xFF) > 0xE0;
}

// A red picture whose version at twice the resolution is blue, so that what
// is drawn tells which of the two was taken.
class Picture2xTest : public ::testing::Test {
 protected:
  Picture2xTest() {
    graphic.LoadFromFile(red);
    graphic.Load2xFromFile(files.SolidJpeg(2 * kSize, 2 * kSize, 0, 0, 0xFF, "blue@2x.jpg"));
  }

  PictureFiles files;
  const std::string red = files.SolidJpeg(kSize, kSize, 0xFF, 0, 0, "red.jpg");
  TJPEGImage graphic;
};

TEST_F(Picture2xTest, TargetsOfScaleTwoOrMoreGetTheVersionAtTwiceTheResolution) {
  struct Case {
    int scale;
    bool blue;
  };
  for (const Case& c : {Case{1, false}, Case{2, true}, Case{3, true}}) {
    const std::uint32_t centre = DrawnPicture(graphic, c.scale).Centre();
    EXPECT_TRUE(c.blue ? IsBlue(centre) : IsRed(centre))
        << "scale " << c.scale << ": " << std::hex << centre;
  }
}

TEST_F(Picture2xTest, SizeAndPixelsStayThoseOfThePictureItself) {
  EXPECT_EQ(graphic.Width(), kSize);
  EXPECT_EQ(graphic.Height(), kSize);
  EXPECT_EQ(graphic.Pixels()->Width(), kSize);
  ASSERT_NE(graphic.Pixels2x(), nullptr);
  EXPECT_EQ(graphic.Pixels2x()->Width(), 2 * kSize);
}

// Each device pixel shows one pixel of the version at twice the resolution:
// the edge between the opaque red half and the half-transparent blue half
// stays as sharp as in the file.
TEST_F(Picture2xTest, TheSharpVersionMeetsTheDevicePixelsOneToOne) {
  TPngImage halves;
  halves.LoadFromFile(files.HalfTransparentPng(kSize, kSize, "halves.png"));
  halves.Load2xFromFile(files.HalfTransparentPng(2 * kSize, 2 * kSize, "halves@2x.png"));
  const DrawnPicture drawn(halves, 2);
  EXPECT_EQ(drawn.Pixel(kSize - 1, 3), 0xFFFF0000u);
  EXPECT_EQ(drawn.Pixel(kSize, 3), 0x80000080u);
}

TEST_F(Picture2xTest, CopiesCarryBothVersions) {
  TPicture source;
  source.SetGraphic(graphic.Clone());
  TPicture copy;
  copy.Assign(&source);
  ASSERT_TRUE(copy.HasGraphic());
  EXPECT_TRUE(IsBlue(DrawnPicture(*copy.Graphic(), 2).Centre()));
  EXPECT_TRUE(IsRed(DrawnPicture(*copy.Graphic(), 1).Centre()));
}

TEST_F(Picture2xTest, AnUnfitVersionIsLeftOutAndThePictureItselfServesEveryScale) {
  const std::string unfit[] = {
      files.SolidJpeg(kSize, kSize, 0, 0xFF, 0, "same-size.jpg"),
      files.SolidJpeg(2 * kSize + 1, 2 * kSize, 0, 0xFF, 0, "odd-size.jpg"),
      files.Write("broken.jpg", {'n', 'o', 't'}),
  };
  for (const std::string& path : unfit) {
    TJPEGImage picture;
    picture.LoadFromFile(red);
    picture.Load2xFromFile(path);
    EXPECT_EQ(picture.Pixels2x(), nullptr) << path;
    EXPECT_TRUE(IsRed(DrawnPicture(picture, 2).Centre())) << path;
  }
}

TEST_F(Picture2xTest, AFileThatCannotBeReadIsAnErrorAndTheVersionBeforeItStays) {
  EXPECT_THROW(graphic.Load2xFromFile("/nonexistent/folder/picture@2x.jpg"), EInvalidGraphic);
  EXPECT_TRUE(IsBlue(DrawnPicture(graphic, 2).Centre()));
}

TEST_F(Picture2xTest, LoadingAnotherPictureDropsTheVersionOfTheOldOne) {
  graphic.LoadFromFile(files.SolidJpeg(kSize, kSize, 0xFF, 0, 0, "red-again.jpg"));
  EXPECT_EQ(graphic.Pixels2x(), nullptr);
  EXPECT_TRUE(IsRed(DrawnPicture(graphic, 2).Centre()));
}

}  // namespace
