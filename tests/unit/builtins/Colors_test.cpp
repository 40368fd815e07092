/*
 * Checks colours packed as 0xRRGGBB in both directions: building them from RGB, HSV and CMY
 * components, and reading single components back out. The HSV and CMY components, hue included,
 * are fractions from 0 to 1.
 */
#include <gtest/gtest.h>

#include <math.h>

#include "builtins/math/Colors.h"

namespace {

// Components out of range are clamped: 300 becomes 255 and -5 becomes 0. Scaled fractions are cut,
// not rounded: 0.5 * 255 = 127.5 gives 0x7F. A NaN hue gives the same red as hue 0.
TEST(Colors, Constructors) {
  struct Case {
    const char* what;
    uint32_t got, expected;
  } cases[] = {
      {"RGB(300, -5, 128)", RuntimeRGB(300, -5, 128), 0xFF0080},
      {"RGB(1, 2, 3)", RuntimeRGB(1, 2, 3), 0x010203},
      {"HSV(0, 0, 0.5)", RuntimeHSV(0, 0, 0.5), 0x7F7F7F},
      {"HSV(1, 1, 1)", RuntimeHSV(1, 1, 1), 0xFF0000},
      {"HSV(0, 1, 1)", RuntimeHSV(0, 1, 1), 0xFF0000},
      {"HSV(1/3, 1, 1)", RuntimeHSV(1.0 / 3, 1, 1), 0x00FF00},
      {"HSV(2/3, 1, 1)", RuntimeHSV(2.0 / 3, 1, 1), 0x0000FF},
      {"HSV(0.5, 0.5, 1)", RuntimeHSV(0.5, 0.5, 1), 0x7FFFFF},
      {"HSV(NaN, 1, 1)", RuntimeHSV(NAN, 1, 1), 0xFF0000},
      {"HSV(0, 0, 2)", RuntimeHSV(0, 0, 2), 0xFFFFFF},
      {"CMY(0, 0, 0)", RuntimeCMY(0, 0, 0), 0xFFFFFF},
      {"CMY(1, 0, 0.5)", RuntimeCMY(1, 0, 0.5), 0x00FF7F},
  };
  for (const Case& c : cases) EXPECT_EQ(c.expected, c.got) << c.what;
}

TEST(Colors, ComponentReaders) {
  EXPECT_EQ(0x12, readColorRed(0x123456));
  EXPECT_EQ(0x34, readColorGreen(0x123456));
  EXPECT_EQ(0x56, readColorBlue(0x123456));
  EXPECT_DOUBLE_EQ(1.0 / 3, readColorHue(0x00FF00));
  EXPECT_DOUBLE_EQ(2.0 / 3, readColorHue(0x0000FF));
  EXPECT_DOUBLE_EQ(5.0 / 6, readColorHue(0xFF00FF));  // negative before the wrap
  // A grey has no spread between its components, so hue and saturation both read 0.
  EXPECT_EQ(0, readColorHue(0x808080));
  EXPECT_EQ(0, readColorSaturation(0x808080));
  EXPECT_DOUBLE_EQ(1, readColorSaturation(0xFF0000));
  EXPECT_DOUBLE_EQ(1, readColorValue(0xFFFFFF));
  EXPECT_DOUBLE_EQ(0x80 / 255.0, readColorValue(0x808080));
  EXPECT_DOUBLE_EQ(1, readColorCyan(0x00FFFF));
  EXPECT_DOUBLE_EQ(0, readColorMagenta(0x00FFFF));
  EXPECT_DOUBLE_EQ(1, readColorYellow(0xFFFF00));
}

}  // namespace
