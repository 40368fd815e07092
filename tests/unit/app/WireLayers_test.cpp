// What the object model reaches of the built-ins once the layers are wired
// as apprunner wires them: the dialect's string comparison for the Sort of
// String arrays, and Rnd for Shuffle.
#include <gtest/gtest.h>

#include "builtins/math/Random.h"
#include "builtins/text/StringFunctions.h"
#include "objects/core/TextServices.h"
#include "objects/arrays/ArrayRandomSource.h"

namespace {

TEST(WireLayers, ArraysUseTheBuiltInsOrderAndRandomSource) {
  EXPECT_EQ(&RuntimeStringCompare, GetTextServices().stringCompare);
  EXPECT_EQ(&rnd, GetArrayRandomSource());
}

}  // namespace
