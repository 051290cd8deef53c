/*
 * Checks how SkinChange turns a folder and the two skin names into the button's state pictures and
 * its displayed picture. The tests write files into a temporary folder, set the names, call
 * SkinChange and then recognise each picture by the colour of one pixel. Pictures set beforehand
 * use kDesigned, so finding that colour afterwards shows that a slot was left alone. The names
 * must be set before SkinChange, because setting them loads nothing by itself.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/Picture.h"
#include "tests/unit/controls/ButtonFixture.h"
#include "tests/unit/controls/TestPictures.h"

namespace {

constexpr TColor kDesigned = RGBColor(10, 10, 10);
constexpr TColor kNormal = RGBColor(255, 0, 0);
constexpr TColor kOver = RGBColor(0, 255, 0);
constexpr TColor kDisable = RGBColor(128, 128, 128);
constexpr TColor kCheckNormal = RGBColor(255, 255, 0);
constexpr TColor kCheckDown = RGBColor(255, 0, 255);

class SkinTest : public ButtonTest {
 protected:
  // `file` is the complete file name: skin name, underscore, state and extension, as in
  // "close_over.png". The content is a real PNG, so SkinChange has to decode it.
  void Skin(const std::string& file, TColor colour) {
    WriteBytes(folder.Path() / file, SolidPngBytes(6, 6, colour));
  }
  std::string Folder() const { return folder.Path().string(); }

  // GoogleTest builds a new fixture for each test, so a skin file written by one test is never
  // found by the next.
  TTempFolder folder;
};

TEST_F(SkinTest, LoadsTheFilesThatExistAndKeepsThePicturesOfThoseThatDoNot) {
  // These two slots get no file below (there is no close_down or restore_over), so they must still
  // show kDesigned after the load.
  button.SetPictureMouseDown(SolidBitmap(6, 6, kDesigned).get());
  button.SetPictureCheckMouseOver(SolidBitmap(6, 6, kDesigned).get());
  Skin("close_normal.png", kNormal);
  Skin("close_over.png", kOver);
  Skin("close_disable.png", kDisable);
  Skin("restore_normal.png", kCheckNormal);
  Skin("restore_down.png", kCheckDown);
  button.SetSkinName("close");
  button.SetSkinCheckName("restore");

  button.SkinChange(Folder());

  EXPECT_EQ(ColourOf(button.PictureNormal()), kNormal);
  EXPECT_EQ(ColourOf(button.PictureMouseOver()), kOver);
  EXPECT_EQ(ColourOf(button.PictureMouseDown()), kDesigned);
  EXPECT_EQ(ColourOf(button.PictureDisable()), kDisable);
  EXPECT_EQ(ColourOf(button.PictureCheckNormal()), kCheckNormal);
  EXPECT_EQ(ColourOf(button.PictureCheckMouseOver()), kDesigned);
  EXPECT_EQ(ColourOf(button.PictureCheckMouseDown()), kCheckDown);
  // This slot had neither a file nor an earlier picture, so it stays empty.
  EXPECT_FALSE(button.PictureCheckDisable().HasGraphic());
  EXPECT_EQ(button.PictureNormal().Graphic()->Kind(), TGraphicKind::Png);
  EXPECT_EQ(ColourOf(button.Picture()), kNormal);
}

TEST_F(SkinTest, FolderWithATrailingDelimiterIsNotDoubled) {
  Skin("close_normal.png", kNormal);
  button.SetSkinName("close");
  button.SkinChange(Folder() + "/");
  EXPECT_EQ(ColourOf(button.PictureNormal()), kNormal);
}

TEST_F(SkinTest, SettingTheNamesLoadsNothing) {
  Skin("close_normal.png", kNormal);
  button.SetSkinName("close");
  button.SetSkinCheckName("close");
  EXPECT_EQ(button.SkinName(), "close");
  EXPECT_FALSE(button.PictureNormal().HasGraphic());
  EXPECT_FALSE(button.PictureCheckNormal().HasGraphic());
}

TEST_F(SkinTest, WithCheckTheCheckNormalPictureIsShownAndOnlyThatRepaints) {
  Skin("restore_normal.png", kCheckNormal);
  Skin("close_normal.png", kNormal);
  button.SetSkinName("close");
  button.SetSkinCheckName("restore");
  button.SetCheck(true);
  // Taken after SetCheck, so a repaint caused by the check itself is not counted against
  // SkinChange.
  const int invalidates = button.Invalidates;

  button.SkinChange(Folder());

  EXPECT_EQ(ColourOf(button.Picture()), kCheckNormal);
  EXPECT_EQ(button.Invalidates, invalidates + 1);
}

TEST_F(SkinTest, WithoutNamesOnlyTheNormalPictureIsCopied) {
  // This is the name that an empty skin name plus the state suffix would give. If SkinChange
  // loaded it, the normal picture would turn from kDesigned to kNormal.
  Skin("_normal.png", kNormal);
  button.SetPictureNormal(SolidBitmap(6, 6, kDesigned).get());
  // Empties the displayed picture, so the kDesigned found at the end must have been copied from
  // the normal picture by SkinChange.
  button.SetPicture(nullptr);

  button.SkinChange(Folder());

  EXPECT_EQ(ColourOf(button.PictureNormal()), kDesigned);
  EXPECT_EQ(ColourOf(button.Picture()), kDesigned);
}

TEST_F(SkinTest, WithCheckAndNoCheckPictureTheDisplayedPictureBecomesEmpty) {
  Skin("close_normal.png", kNormal);
  button.SetSkinName("close");
  button.SetCheck(true);
  // Gives the button something to show, so the empty result proves that the empty check picture
  // replaced it.
  button.SetPicture(SolidBitmap(6, 6, kDesigned).get());

  button.SkinChange(Folder());

  EXPECT_FALSE(button.Picture().HasGraphic());
}

TEST_F(SkinTest, UndecodableFileFailsWithTheEarlierPicturesKept) {
  button.SetPictureNormal(SolidBitmap(6, 6, kDesigned).get());
  button.SetPictureMouseOver(SolidBitmap(6, 6, kDesigned).get());
  button.SetPictureMouseDown(SolidBitmap(6, 6, kDesigned).get());
  Skin("close_normal.png", kNormal);
  // Normal loads first, over fails, and down has a good file that is not reached, so the expected
  // colours fix the loading order as well as the stop at the first failure.
  WriteBytes(folder.Path() / "close_over.png", {'n', 'o', 't', ' ', 'p', 'n', 'g'});
  Skin("close_down.png", kCheckDown);
  Skin("restore_normal.png", kCheckNormal);
  button.SetSkinName("close");
  button.SetSkinCheckName("restore");
  const int invalidates = button.Invalidates;

  EXPECT_THROW(button.SkinChange(Folder()), EInvalidGraphic);

  EXPECT_EQ(ColourOf(button.PictureNormal()), kNormal) << "loaded before the failure";
  EXPECT_EQ(ColourOf(button.PictureMouseOver()), kDesigned) << "the failing file's picture";
  EXPECT_EQ(ColourOf(button.PictureMouseDown()), kDesigned) << "never tried";
  EXPECT_FALSE(button.PictureCheckNormal().HasGraphic()) << "never tried";
  EXPECT_EQ(ColourOf(button.Picture()), kDesigned) << "the displayed picture stays";
  // The exception leaves SkinChange before the displayed picture is updated, so no repaint is
  // requested.
  EXPECT_EQ(button.Invalidates, invalidates);
}

}  // namespace
