// Where the DataControl's navigator draws its four buttons and its caption.
#include <gtest/gtest.h>

#include "database/datacontrol/DataControlPane.h"

namespace {

// Builds rectangles from position and size for the geometry functions, which need no control or
// window. QN::Rect is filled in the order top, left, bottom, right, and the sums are int, so they
// are cast back to 16 bits.
QN::Rect Bounds(int16_t left, int16_t top, int16_t width, int16_t height) {
  return QN::Rect{top, left, (int16_t)(top + height), (int16_t)(left + width)};
}

TEST(DataControlGeometry, ButtonsAreSquaresOfTheHeightAFifthOfTheWidthAtMostOr35) {
  // The size is the smallest of the height, a fifth of the width and 35. For 400 x 60 that is
  // min(60, 80, 35) = 35; for 99 x 20 the fifth is cut to 19.
  struct Case {
    int16_t width, height;
    int32_t size;
  } cases[] = {{200, 20, 20}, {100, 40, 20}, {400, 60, 35}, {100, 20, 20}, {99, 20, 19}};
  for (const Case& c : cases)
    EXPECT_EQ(DataControlButtonSize(Bounds(10, 5, c.width, c.height)), c.size)
        << c.width << " x " << c.height;
}

TEST(DataControlGeometry, FirstAndPreviousLeftNextAndLastRight) {
  QN::Rect b = Bounds(20, 20, 360, 24);
  // The bounds run from 20 to 380 with buttons of 24: 20 and 20 + 24 on the left, 380 - 48 and 380
  // - 24 on the right.
  const int16_t lefts[] = {20, 44, 332, 356};
  for (int32_t button = kDataButtonFirst; button <= kDataButtonLast; ++button) {
    QN::Rect r = DataControlButtonRect(b, button);
    // Buttons are numbered from 1, the array from 0.
    EXPECT_EQ(r.left, lefts[button - 1]) << button;
    EXPECT_EQ(r.right - r.left, 24) << button;
    EXPECT_EQ(r.top, 20);
    EXPECT_EQ(r.bottom, 44);
  }
}

TEST(DataControlGeometry, TheCaptionNeverStartsLeftOfItsField) {
  QN::Rect b = Bounds(0, 0, 200, 20);  // buttons of 20: x0 = 45, room to 155
  EXPECT_EQ(DataControlCaptionX(b, 0, 50), 45);
  // Centred: 60 units are left over, so the caption starts at 45 + 30 = 75.
  EXPECT_EQ(DataControlCaptionX(b, 1, 50), 45 + (160 - 45 - 50 - 5) / 2);
  // Right aligned it starts at 105. A caption 500 wide would start at -345 by this sum, which is
  // why x0 is the lower limit.
  EXPECT_EQ(DataControlCaptionX(b, 2, 50), 160 - 50 - 5);
  // Wider than the room: at x0 whatever the alignment.
  for (int32_t align : {0, 1, 2, 7}) EXPECT_EQ(DataControlCaptionX(b, align, 500), 45) << align;
}

}  // namespace
