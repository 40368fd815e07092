/*
 * Compares the math functions with known results, first through a table of ordinary values and
 * then at the edges: arguments outside a domain, signed zeros and NaN.
 */
#include <gtest/gtest.h>

#include <math.h>

#include "builtins/math/NumericFunctions.h"

namespace {

TEST(NumericFunctions, TableOfValues) {
  struct Case {
    const char* what;
    double got, expected;
  } cases[] = {
      {"ACos(1)", RuntimeACos(1), 0},
      {"ASin(1)", RuntimeASin(1), M_PI / 2},
      {"ATan(1)", RuntimeATan(1), M_PI / 4},
      {"ATan2(1, -1)", RuntimeATan2(1, -1), 3 * M_PI / 4},
      {"Ceil(-1.5)", RuntimeCeil(-1.5), -1},
      {"Floor(-1.5)", RuntimeFloor(-1.5), -2},
      {"Round(2.5)", RuntimeRound(2.5), 3},
      {"Round(-2.5)", RuntimeRound(-2.5), -3},
      {"Round(-0.4)", RuntimeRound(-0.4), 0},
      {"Abs(-3)", RuntimeAbs(-3), 3},
      {"Sqrt(2)", RuntimeSqrt(2), M_SQRT2},
      {"Pow(2, 10)", RuntimePow(2, 10), 1024},
      {"Log(Exp(2))", RuntimeLog(RuntimeExp(2)), 2},
      {"Max(1, 5)", RuntimeMax(1, 5, nullptr), 5},
      {"Max(5, 1)", RuntimeMax(5, 1, nullptr), 5},
      {"Min(4, 4)", RuntimeMin(4, 4, nullptr), 4},
      {"Min(-1, 3)", RuntimeMin(-1, 3, nullptr), -1},
  };
  // Allows a few units in the last place, which results such as Log(Exp(2)) need. It also treats
  // -0 and 0 as equal, so the sign of Round(-0.4) is not checked.
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(c.expected, c.got) << c.what;
}

TEST(NumericFunctions, DomainsAndSigns) {
  EXPECT_TRUE(isnan(RuntimeACos(2)));
  EXPECT_TRUE(isnan(RuntimeASin(-1.5)));
  EXPECT_TRUE(isnan(RuntimeACos(NAN)));
  EXPECT_TRUE(isnan(RuntimeSqrt(-1)));
  EXPECT_EQ(0, RuntimeSign(-0.0));
  EXPECT_EQ(1, RuntimeSign(1e-300));
  EXPECT_EQ(-1, RuntimeSign(-2));
  // NaN is neither zero nor positive and ends up with the negative numbers.
  EXPECT_EQ(-1, RuntimeSign(NAN));
  // Abs hands -0 and NaN back unchanged.
  EXPECT_TRUE(signbit(RuntimeAbs(-0.0)));
  EXPECT_TRUE(isnan(RuntimeAbs(NAN)));
  // In binary the operands are 0111 and 1110.
  EXPECT_EQ(6, BitwiseAnd(7, 14));
  EXPECT_EQ(15, BitwiseOr(7, 14));
  EXPECT_EQ(9, BitwiseXor(7, 14));
}

}  // namespace
