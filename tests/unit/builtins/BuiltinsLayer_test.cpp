// The object model reaches the built-ins through the registrations that
// the built-ins fill at start-up: its text services table, and Rnd as the
// random source of array Shuffle.
#include <gtest/gtest.h>

#include "builtins/BuiltinsLayer.h"
#include "builtins/math/Random.h"
#include "objects/core/TextServices.h"
#include "objects/arrays/ArrayRandomSource.h"

namespace {

TEST(BuiltinsLayer, TheObjectModelReachesTheBuiltIns) {
  RegisterBuiltinsLayer();
  const TextServices& services = GetTextServices();
  ASSERT_NE(nullptr, services.formatNumber);
  EXPECT_STREQ("1.0000000000000000e+5", services.formatNumber(1e5, 0, 17).CString());
  EXPECT_STREQ("4294967295", services.formatSpecApply(4294967295.0, string("-#")).CString());
  EXPECT_EQ(255, services.stringVal(string("&hFF").Storage()));
  EXPECT_EQ(0, services.stringCompare(string("abc").Storage(), string("ABC").Storage()));
  EXPECT_FALSE(services.isNumeric(nullptr));
  SetTextServices(nullptr);
  EXPECT_EQ(nullptr, GetTextServices().formatNumber);
  RegisterBuiltinsLayer();
}

TEST(BuiltinsLayer, ShuffleDrawsFromRnd) {
  SetArrayRandomSource(nullptr);
  EXPECT_NE(&rnd, GetArrayRandomSource());
  RegisterBuiltinsLayer();
  EXPECT_EQ(&rnd, GetArrayRandomSource());
}

}  // namespace
