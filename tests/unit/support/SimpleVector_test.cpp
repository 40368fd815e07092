/*
 * Checks how a vector built with a growth step grows, inserts, removes and shrinks; a step of 0
 * makes it double. CapacitiesWhileAppending turns a run of appends into a list of capacities that
 * is compared with exact sequences, while the other tests act on a vector directly and read its
 * count, capacity and elements back. The last two cover failing calls, whose reports
 * FailureCapture collects, and the reference counts of string elements.
 */
#include "support/containers/SimpleVector.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FailureCapture.h"
#include "support/strings/String.h"

namespace {

// An entry is added only when the capacity differs from the last one noted, so the result is the
// growth sequence from the first append on. The second loop checks that growing lost no element.
std::vector<uint32_t> CapacitiesWhileAppending(uint32_t growBy, uint32_t n) {
  SimpleVector<uint32_t> v(growBy);
  std::vector<uint32_t> capacities;
  for (uint32_t i = 0; i < n; ++i) {
    v.Append(i);
    if (capacities.empty() || capacities.back() != v.Capacity()) capacities.push_back(v.Capacity());
  }
  for (uint32_t i = 0; i < n; ++i) EXPECT_EQ(i, v[i]);
  return capacities;
}

TEST(SimpleVector, GrowsByItsStepOrItsCapacityAndAtLeastSixteen) {
  EXPECT_EQ((std::vector<uint32_t>{16, 32, 64, 128}), CapacitiesWhileAppending(0, 100));
  // A step of 10 is raised to 16, so the 17th and 33rd appends grow the vector.
  EXPECT_EQ((std::vector<uint32_t>{16, 32, 48}), CapacitiesWhileAppending(10, 40));
  EXPECT_EQ((std::vector<uint32_t>{20, 40, 60}), CapacitiesWhileAppending(20, 41));
}

TEST(SimpleVector, InsertAtMovesTheLaterElementsUpAndAppendsBeyondTheEnd) {
  SimpleVector<std::string> v(0);
  for (const char* s : {"b", "d"}) v.Append(s);
  v.InsertAt(0, "a");
  v.InsertAt(2, "c");
  v.InsertAt(4, "e");
  // Index 99 lies far beyond the count of 5; the element lands at 5 and leaves no gap.
  v.InsertAt(99, "f");
  std::vector<std::string> got;
  for (uint32_t i = 0; i < v.Count(); ++i) got.push_back(v[i]);
  EXPECT_EQ((std::vector<std::string>{"a", "b", "c", "d", "e", "f"}), got);
}

TEST(SimpleVector, RemoveAtKeepsOrderAndShrinksWhenMuchStandsFree) {
  SimpleVector<uint32_t> v(0);
  for (uint32_t i = 0; i < 64; ++i) v.Append(i);
  ASSERT_EQ(64u, v.Capacity());
  while (v.Count() > 22) v.RemoveAt(0);
  EXPECT_EQ(64u, v.Capacity()) << "42 free slots are not more than twice the count";
  v.RemoveAt(0);
  EXPECT_EQ(21u, v.Count());
  EXPECT_EQ(32u, v.Capacity()) << "43 free slots: (21 AND NOT 15) + 16";
  for (uint32_t i = 0; i < v.Count(); ++i) EXPECT_EQ(43 + i, v[i]);

  SimpleVector<uint32_t> stepped(20);
  for (uint32_t i = 0; i < 60; ++i) stepped.Append(i);
  ASSERT_EQ(60u, stepped.Capacity());
  while (stepped.Count() > 20) stepped.RemoveAt(stepped.Count() - 1);
  EXPECT_EQ(60u, stepped.Capacity()) << "40 free slots are not more than twice the step";
  stepped.RemoveAt(5);
  EXPECT_EQ(20u, stepped.Capacity()) << "41 free slots: (19 / 20 + 1) * 20";
  EXPECT_EQ(6u, stepped[5]);
}

TEST(SimpleVector, BadIndexAndEmptyPopAreReportedAndChangeNothing) {
  FailureCapture capture;
  SimpleVector<uint32_t> v(0);
  EXPECT_EQ(0u, v.Pop());
  ASSERT_EQ(1u, FailureCapture::Reports().size());
  EXPECT_NE(std::string::npos, FailureCapture::Reports()[0].find("../Universal/SimpleVector: 264"));
  v.Append(7);
  // Index 1 equals the count, so it is the first one out of range.
  v.RemoveAt(1);
  EXPECT_EQ(2u, FailureCapture::Reports().size());
  EXPECT_EQ(1u, v.Count());
  EXPECT_EQ(7u, v.Pop());
  EXPECT_EQ(0u, v.Count());
}

TEST(SimpleVector, StringsHoldOneReferencePerSlotAndGiveItBack) {
  string s("shared");
  stringStorage* record = s.Storage();
  {
    SimpleVector<string> v(0);
    // Sixteen appends fill the first capacity exactly, so the next one must grow.
    for (int i = 0; i < 16; ++i) v.Append(s);
    EXPECT_EQ(17, record->mRefCount);
    // Appending an element of the vector itself while it must grow.
    v.Append(v[0]);
    EXPECT_EQ(18, record->mRefCount);
    EXPECT_EQ(32u, v.Capacity());
    v.RemoveAt(3);
    EXPECT_EQ(17, record->mRefCount) << "the vacated last slot must not keep a reference";
    string popped = v.Pop();
    EXPECT_EQ(record, popped.Storage());
    EXPECT_EQ(17, record->mRefCount) << "the reference moved from the slot to popped";
    // 15 elements are left here; a capacity of 4 drops 11 of them, and their references must go
    // too.
    v.SetCapacity(4);
    EXPECT_EQ(4u, v.Count());
    EXPECT_EQ(5 + 1, record->mRefCount) << "s, popped and four slots";
  }
  EXPECT_EQ(1, record->mRefCount);
}

}  // namespace
