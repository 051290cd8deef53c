/*
 * Checks two pure layout functions with tables of cases, without a window or backend. PictureRect
 * turns a picture size, a client size and the layout flags into the rectangle to draw in;
 * CaptionTop gives the top of a line of text centred in a given height. The tables concentrate on
 * rounding and on empty or oversized input, since being one pixel off there changes what is drawn.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "controls/CaptionLayout.h"
#include "controls/PictureRect.h"

namespace {

struct RectCase {
  const char* name;
  TSize picture;
  TSize client;
  TPictureLayout layout;
  TRect expected;
};

// Found by GoogleTest through argument-dependent lookup, so a failing case is printed by its name
// instead of as raw bytes.
void PrintTo(const RectCase& c, std::ostream* os) {
  *os << c.name;
}

constexpr TPictureLayout kPlain{};
constexpr TPictureLayout kStretch{.Stretch = true};
constexpr TPictureLayout kCenter{.Center = true};
constexpr TPictureLayout kProportional{.Proportional = true};
// With Stretch added, a proportional picture may grow as well as shrink: 10 x 5 becomes 56 x 28 in
// an 80 x 28 area, while kProportional alone leaves a picture that fits at its own size.
constexpr TPictureLayout kFit{.Stretch = true, .Proportional = true};
constexpr TPictureLayout kFitCentred{.Stretch = true, .Center = true, .Proportional = true};
constexpr TPictureLayout kProportionalCentred{.Center = true, .Proportional = true};

class PictureRectTest : public ::testing::TestWithParam<RectCase> {};

TEST_P(PictureRectTest, GivesTheRectangle) {
  const RectCase& c = GetParam();
  const TRect r = PictureRect(c.picture, c.client, c.layout);
  EXPECT_EQ(r, c.expected) << "got (" << r.Left << ", " << r.Top << ", " << r.Right << ", "
                           << r.Bottom << ")";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PictureRectTest,
    ::testing::Values(
        RectCase{"natural size at the corner", {50, 20}, {80, 28}, kPlain, {0, 0, 50, 20}},
        RectCase{"larger picture is cut, not scaled", {100, 50}, {80, 28}, kPlain, {0, 0, 100, 50}},
        RectCase{"empty picture", {0, 0}, {80, 28}, kPlain, {0, 0, 0, 0}},
        RectCase{"stretch fills", {20, 10}, {80, 28}, kStretch, {0, 0, 80, 28}},
        RectCase{"stretch of an empty picture fills", {0, 0}, {80, 28}, kStretch, {0, 0, 80, 28}},
        RectCase{"proportional picture that fits keeps its size",
                 {50, 20},
                 {80, 28},
                 kProportional,
                 {0, 0, 50, 20}},
        RectCase{"proportional shrinks a wide picture",
                 {160, 32},
                 {80, 28},
                 kProportional,
                 {0, 0, 80, 16}},
        RectCase{"proportional shrinks a tall picture",
                 {20, 80},
                 {80, 28},
                 kProportional,
                 {0, 0, 7, 28}},
        RectCase{
            "fit: wide picture bounded by the height", {200, 100}, {80, 28}, kFit, {0, 0, 56, 28}},
        RectCase{"fit centred", {200, 100}, {80, 28}, kFitCentred, {12, 0, 68, 28}},
        RectCase{"fit enlarges a small picture", {10, 5}, {80, 28}, kFit, {0, 0, 56, 28}},
        RectCase{"fit: square picture in a wide area", {10, 10}, {80, 28}, kFit, {0, 0, 28, 28}},
        RectCase{"fit: tall picture bounded by the width", {10, 40}, {5, 28}, kFit, {0, 0, 5, 20}},
        // 90 times the double nearest 2/3 lies just below 60 in extended
        // precision; double arithmetic would give 60.
        RectCase{"extended product 59, not 60", {10, 15}, {120, 90}, kFit, {0, 0, 59, 90}},
        // 3 times the double nearest 1/3 lies just below 1.
        RectCase{"extended product 0, not 1", {1, 3}, {10, 3}, kFit, {0, 0, 0, 3}},
        RectCase{
            "proportional with an empty picture stretches", {0, 0}, {80, 28}, kFit, {0, 0, 80, 28}},
        RectCase{"centre alone, larger picture moves up and left",
                 {100, 50},
                 {80, 28},
                 kCenter,
                 {-10, -11, 90, 39}},
        RectCase{"centre of a smaller picture, halves truncated",
                 {51, 21},
                 {80, 28},
                 kCenter,
                 {14, 3, 65, 24}},
        RectCase{
            "proportional centred", {160, 32}, {80, 28}, kProportionalCentred, {0, 6, 80, 22}}));

struct CaptionCase {
  int clientHeight;
  int textHeight;
  int expectedTop;
};

class CaptionTopTest : public ::testing::TestWithParam<CaptionCase> {};

// The top is half of client height minus text height, so an odd difference leaves a half to round.
// Rounding to even sends 7.5 up to 8 but 6.5 down to 6, where ordinary rounding would give 7.
TEST_P(CaptionTopTest, RoundsHalvesToTheEvenNeighbour) {
  const CaptionCase& c = GetParam();
  EXPECT_EQ(CaptionTop(c.clientHeight, c.textHeight), c.expectedTop)
      << c.clientHeight << " high, text " << c.textHeight;
}

// Text higher than the client area gives a negative top, and the even rule holds there too: both
// -1.5 and -2.5 become -2.
INSTANTIATE_TEST_SUITE_P(Cases, CaptionTopTest,
                         ::testing::Values(CaptionCase{28, 13, 8},   // 7.5 -> 8
                                           CaptionCase{26, 13, 6},   // 6.5 -> 6
                                           CaptionCase{24, 13, 6},   // 5.5 -> 6
                                           CaptionCase{22, 13, 4},   // 4.5 -> 4
                                           CaptionCase{28, 14, 7},   // exact
                                           CaptionCase{13, 13, 0},   // exact zero
                                           CaptionCase{12, 13, 0},   // -0.5 -> 0
                                           CaptionCase{10, 13, -2},  // -1.5 -> -2
                                           CaptionCase{8, 13, -2}    // -2.5 -> -2
                                           ));

}  // namespace
