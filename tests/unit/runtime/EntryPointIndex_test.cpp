// The name index of the entry-point table: names without regard to ASCII
// case, the first row under a name, no index where a name is not ASCII.
#include <gtest/gtest.h>

#include "runtime/linking/EntryPointIndex.h"

namespace {
int gA, gB;
}

TEST(EntryPointIndex, FindsTheFirstRowUnderANameWithoutRegardToCase) {
  const RelocEntry rows[] = {{"Alpha", &gA, 0, 0}, {"beta", &gB, 0, 0}, {"ALPHA", &gB, 0, 0},
                             {"Alpha_2", &gA, 0, 0}};
  std::vector<uint16_t> slots = EntryPointNameSlots(rows, 4);
  ASSERT_FALSE(slots.empty());
  EXPECT_EQ(0u, slots.size() & (slots.size() - 1)) << "a power of two";
  const struct {
    const char* name;
    int32_t row;
  } cases[] = {{"alpha", 0}, {"ALPHA", 0}, {"Beta", 1}, {"alpha_2", 3}, {"alph", -1},
               {"alpha_", -1}, {"", -1}, {"gamma", -1}};
  for (const auto& c : cases)
    EXPECT_EQ(c.row, FindInEntryPointSlots(rows, slots.data(), (int32_t)slots.size(), c.name))
        << c.name;
}

TEST(EntryPointIndex, NoIndexWhereANameIsNotAscii) {
  const RelocEntry rows[] = {{"Alpha", &gA, 0, 0}, {"B\xC3\xA9ta", &gB, 0, 0}};
  EXPECT_TRUE(EntryPointNameSlots(rows, 2).empty());
  EXPECT_EQ(-1, FindInEntryPointSlots(rows, nullptr, 0, "Alpha"));
}
