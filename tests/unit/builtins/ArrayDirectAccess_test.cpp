// Reads through an array's own getter and appends through its insert.
#include <gtest/gtest.h>

#include "builtins/text/ArrayDirectAccess.h"
#include "support/strings/String.h"

namespace {

TEST(ArrayDirectAccess, AppendsAfterTheLastElementAndReadsThroughTheGetter) {
  RuntimeArray* words = CreateArray(1, kArrayKindString, -1);
  string first("first"), second("second");
  RuntimeArrayAppend(words, first.Storage());
  RuntimeArrayAppend(words, second.Storage());
  EXPECT_EQ(1, words->ubound[0]);
  string read = string::Adopt(RuntimeDirectReadStringArray(words, 1));
  EXPECT_EQ(0, read.Compare(second));
  EXPECT_EQ(3, second.Storage()->mRefCount);  // the held one, the array's, the read one
  RuntimeUnlockArray(words);

  RuntimeArray* numbers = CreateArray(1, kArrayKindInt32, 0);
  RuntimeArrayAppend(numbers, reinterpret_cast<void*>(42));
  EXPECT_EQ(1, numbers->ubound[0]);
  EXPECT_EQ(0, RuntimeDirectReadIntArray(numbers, 0));
  EXPECT_EQ(42, RuntimeDirectReadIntArray(numbers, 1));
  RuntimeUnlockArray(numbers);

  // A nil array reads nothing and takes nothing.
  EXPECT_EQ(nullptr, RuntimeDirectReadObjectArray(nullptr, 0));
  RuntimeArrayAppend(nullptr, nullptr);
}

}  // namespace
