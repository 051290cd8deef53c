/*
 * Tests loading pictures from files and from memory, and copying them. The files come from the
 * fixture's PictureFiles, and results are checked through the graphic's kind, size and single
 * pixels. Loads that fail have to throw EInvalidGraphic and leave the earlier content in place,
 * while copies must share nothing with their source.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/Picture.h"
#include "tests/unit/platform/PictureFiles.h"

namespace {

// Pixel (x, y) of a graphic as premultiplied ARGB.
std::uint32_t PixelOf(const TGraphic& graphic, int x, int y) {
  // Pixels() is dereferenced unchecked, so the graphic has to hold a decoded image.
  return graphic.Pixels()->At(x, y);
}

// GoogleTest builds a new fixture for each test, so equal default file names in different tests do
// not meet.
class PictureTest : public ::testing::Test {
 protected:
  PictureFiles files;
};

TEST_F(PictureTest, PngKeepsItsPerPixelAlpha) {
  TPicture picture;
  picture.LoadFromFile(files.HalfTransparentPng(40, 10));
  ASSERT_TRUE(picture.HasGraphic());
  EXPECT_EQ(picture.Graphic()->Kind(), TGraphicKind::Png);
  EXPECT_EQ(picture.Width(), 40);
  EXPECT_EQ(picture.Height(), 10);
  EXPECT_TRUE(picture.Graphic()->SupportsPartialTransparency());
  EXPECT_EQ(PixelOf(*picture.Graphic(), 5, 5), 0xFFFF0000u);
  // Premultiplying scales blue by the alpha: 255 * 128 / 255 = 128, or 0x80. Without it the value
  // would be 0x800000FF.
  EXPECT_EQ(PixelOf(*picture.Graphic(), 35, 5), 0x80000080u) << "blue at half alpha, premultiplied";
}

TEST_F(PictureTest, JpegDecodesOpaque) {
  TPicture picture;
  picture.LoadFromFile(files.SolidJpeg(74, 28, 0x20, 0x80, 0xF0));
  ASSERT_TRUE(picture.HasGraphic());
  EXPECT_EQ(picture.Graphic()->Kind(), TGraphicKind::Jpeg);
  EXPECT_EQ(picture.Width(), 74);
  EXPECT_EQ(picture.Height(), 28);
  EXPECT_FALSE(picture.Graphic()->SupportsPartialTransparency());
  std::uint32_t p = PixelOf(*picture.Graphic(), 30, 14);
  EXPECT_EQ(p >> 24, 0xFFu);
  // JPEG is lossy, so the colours may be off by up to 4, while the alpha above must be exact.
  EXPECT_NEAR(static_cast<int>((p >> 16) & 0xFF), 0x20, 4);
  EXPECT_NEAR(static_cast<int>((p >> 8) & 0xFF), 0x80, 4);
  EXPECT_NEAR(static_cast<int>(p & 0xFF), 0xF0, 4);
}

TEST_F(PictureTest, ExtensionChoosesTheKindWhateverItsCase) {
  std::string jpeg = files.SolidJpeg(4, 4, 0, 0, 0, "UPPER.JPEG");
  TPicture picture;
  picture.LoadFromFile(jpeg);
  EXPECT_EQ(picture.Graphic()->Kind(), TGraphicKind::Jpeg);
  // The bytes are a valid JPEG, but the name ends in .png. The load must fail rather than pick the
  // decoder by content.
  std::string misnamed = files.Write("jpeg-data.png", PictureFiles::Read(jpeg));
  EXPECT_THROW(picture.LoadFromFile(misnamed), EInvalidGraphic);
}

TEST_F(PictureTest, BrokenFilesRaiseAnErrorAndKeepTheOldContent) {
  std::string png = files.HalfTransparentPng(64, 64);
  std::string jpeg = files.SolidJpeg(64, 64, 9, 9, 9);
  // The cuts fall at different depths: 8 bytes leave just the PNG signature, and 60 end somewhere
  // after the header chunk, which stops at byte 33. The rest are garbled, empty, of an unknown
  // kind or not there at all.
  const std::string broken[] = {
      files.Truncated(png, 60, "cut.png"),
      files.Truncated(png, 8, "signature-only.png"),
      files.Garbled(png, "garbled.png"),
      files.Write("empty.png", {}),
      files.Truncated(jpeg, 300, "cut.jpg"),
      files.Write("text.jpg", {'n', 'o', 't', ' ', 'a', ' ', 'j', 'p', 'e', 'g'}),
      files.Write("empty.jpeg", {}),
      files.Write("picture.bmp", {'B', 'M'}),
      "/nonexistent/folder/picture.png",
  };
  TPicture picture;
  // At 3 by 5 this picture differs in size from the 64 by 64 sources, so a width of 3 shows that
  // the old content survived.
  picture.LoadFromFile(files.HalfTransparentPng(3, 5, "good.png"));
  for (const std::string& path : broken) {
    EXPECT_THROW(picture.LoadFromFile(path), EInvalidGraphic) << path;
    ASSERT_TRUE(picture.HasGraphic()) << path;
    EXPECT_EQ(picture.Width(), 3) << path;
  }
}

TEST_F(PictureTest, GraphicLoadsFromMemoryAndFailsTheSameWay) {
  std::vector<std::uint8_t> png = PictureFiles::Read(files.HalfTransparentPng(6, 2));
  TPngImage image;
  image.LoadFromMemory(png.data(), png.size());
  EXPECT_EQ(image.Width(), 6);
  // Half the data still has a proper start, so the failure comes after decoding has begun. The
  // image must keep its width of 6.
  EXPECT_THROW(image.LoadFromMemory(png.data(), png.size() / 2), EInvalidGraphic);
  EXPECT_EQ(image.Width(), 6);
}

TEST_F(PictureTest, AssignCopiesTheGraphicSoTheSourceStaysItsOwn) {
  TPicture source;
  source.LoadFromFile(files.HalfTransparentPng(8, 8));
  // Set before the copy, so that the test covers a property of the graphic as well as its pixels.
  source.Graphic()->SetTransparent(true);
  TPicture copy;
  int changes = 0;
  copy.OnChange = [&] { ++changes; };

  copy.Assign(&source);

  ASSERT_TRUE(copy.HasGraphic());
  // The pointers must differ: a shared graphic would let changes to one picture reach the other.
  EXPECT_NE(copy.Graphic(), source.Graphic());
  EXPECT_EQ(copy.Graphic()->Kind(), TGraphicKind::Png);
  EXPECT_TRUE(copy.Graphic()->Transparent());
  EXPECT_EQ(PixelOf(*copy.Graphic(), 1, 1), PixelOf(*source.Graphic(), 1, 1));
  EXPECT_EQ(changes, 1);

  // Assigning null empties the picture and counts as a change, so the counter goes from 1 to 2.
  copy.Assign(static_cast<const TPicture*>(nullptr));
  EXPECT_FALSE(copy.HasGraphic());
  EXPECT_EQ(copy.Width(), 0);
  EXPECT_EQ(changes, 2);
}

TEST_F(PictureTest, BitmapCopyIsABitmapThatLaterDrawingLeavesAlone) {
  TBitmap bitmap(4, 4);
  bitmap.Canvas().Brush().Color = clRed;
  bitmap.Canvas().FillRect({0, 0, 4, 4});
  // The copy is taken between the red and the white fill. If it shared pixels with the bitmap, it
  // would turn white as well.
  std::unique_ptr<TGraphic> copy = bitmap.Clone();
  bitmap.Canvas().Brush().Color = clWhite;
  bitmap.Canvas().FillRect({0, 0, 4, 4});

  EXPECT_EQ(copy->Kind(), TGraphicKind::Bitmap);
  EXPECT_EQ(PixelOf(*copy, 2, 2), 0xFFFF0000u);
  EXPECT_EQ(PixelOf(bitmap, 2, 2), 0xFFFFFFFFu);
}

}  // namespace
