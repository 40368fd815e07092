// A hook is listed by the linker from its declaration alone, is unfilled
// until something fills it, and goes back to its default when a null
// function is set.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/records/Hook.h"

namespace {

int Default() { return 1; }
int Filled() { return 2; }

typedef int (*Answer)();
QN_HOOK(Answer, gAnswer, "TestAnswer", Default);

bool Unfilled(const char* name) {
  std::vector<const char*> names = UnfilledHooks();
  return std::any_of(names.begin(), names.end(),
                     [&](const char* n) { return std::string(n) == name; });
}

TEST(Hook, IsListedUnfilledUntilFilledAndResetByNull) {
  EXPECT_TRUE(Unfilled("TestAnswer"));
  EXPECT_EQ(1, gAnswer());
  gAnswer.Set(Filled);
  EXPECT_TRUE(gAnswer.Filled());
  EXPECT_FALSE(Unfilled("TestAnswer"));
  EXPECT_EQ(2, gAnswer());
  gAnswer.Set(nullptr);
  EXPECT_TRUE(Unfilled("TestAnswer"));
  EXPECT_EQ(1, gAnswer());
}

}  // namespace
