/*
 * Checks that Max, Min and the bitwise functions combine their two fixed values with the elements
 * of an optional array, and that an empty or nil array adds nothing.
 */
#include <gtest/gtest.h>

#include "builtins/math/ArrayArguments.h"
#include "builtins/math/Bitwise.h"
#include "builtins/math/NumericFunctions.h"

namespace {

TEST(ArrayArguments, MoreValuesTakePart) {
  // The last argument is the upper bound, not the count: 1 gives two elements, 0 gives one and -1
  // gives none.
  RuntimeArray* doubles = CreateArray(1, kArrayKindDouble, 1);
  ASSERT_NE(nullptr, doubles);
  static_cast<double*>(doubles->data)[0] = 7;
  static_cast<double*>(doubles->data)[1] = 2;
  EXPECT_EQ(7, RuntimeMax(1, 5, doubles));
  EXPECT_EQ(1, RuntimeMin(1, 5, doubles));
  static_cast<double*>(doubles->data)[1] = -4;
  EXPECT_EQ(-4, RuntimeMin(1, 5, doubles));
  RuntimeUnlockArray(doubles);

  RuntimeArray* integers = CreateArray(1, kArrayKindInt32, 0);
  ASSERT_NE(nullptr, integers);
  static_cast<int32_t*>(integers->data)[0] = 0x0F0;
  // 0x0FF and 0x33F leave 0x03F, and the element 0x0F0 cuts that down to 0x030.
  EXPECT_EQ(0x030, RuntimeBitwiseAnd(0x0FF, 0x33F, integers));
  EXPECT_EQ(0x3FF, RuntimeBitwiseOr(0x00F, 0x300, integers));
  EXPECT_EQ(0x0F0 ^ 0x0FF ^ 0x33F, RuntimeBitwiseXor(0x0FF, 0x33F, integers));
  RuntimeUnlockArray(integers);

  // If an empty array counted as a zero, Max would still give 5, so this mainly shows that the
  // call copes with having no elements.
  RuntimeArray* empty = CreateArray(1, kArrayKindDouble, -1);
  ASSERT_NE(nullptr, empty);
  EXPECT_EQ(5, RuntimeMax(1, 5, empty));
  RuntimeUnlockArray(empty);

  // Left out, the parameter is nil: only the two values count.
  EXPECT_EQ(5, RuntimeMax(1, 5, nullptr));
  EXPECT_EQ(1, RuntimeMin(1, 5, nullptr));
  EXPECT_EQ(0x00F, RuntimeBitwiseAnd(0x0FF, 0x30F, nullptr));
  EXPECT_EQ(0x3FF, RuntimeBitwiseOr(0x0FF, 0x300, nullptr));
  EXPECT_EQ(0x0FF ^ 0x33F, RuntimeBitwiseXor(0x0FF, 0x33F, nullptr));
}

}  // namespace
