/*
 * Checks IntMap's hash against worked values, then that keys sharing a bucket keep separate
 * values, and that a walk gives the keys in the order they were first added.
 */
#include "support/containers/IntMap.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

// The product is cut to its low ten bits: 79 * 13 = 1027 leaves 3, and -1 gives -13, which wraps
// to 1024 - 13 = 1011.
TEST(IntMap, HashIsKeyTimesThirteenInTenBits) {
  const std::pair<int32_t, uint32_t> cases[] = {
      {0, 0},    {1, 13},    {78, 1014},     {79, 3},
      {1024, 0}, {-1, 1011}, {INT32_MIN, 0}, {INT32_MAX, 1011},
  };
  for (const auto& c : cases) EXPECT_EQ(c.second, hashInteger(c.first)) << c.first;
}

TEST(IntMap, KeysSharingABucketStayApartAndReplaceTheirOwnValue) {
  IntMap<int> map;
  // 0, 1024 and -1024 all land in bucket 0.
  map.AddEntry(0, 10);
  map.AddEntry(1024, 20);
  map.AddEntry(-1024, 30);
  map.AddEntry(1024, 21);
  int v = 0;
  ASSERT_TRUE(map.GetEntry(0, &v));
  EXPECT_EQ(10, v);
  ASSERT_TRUE(map.GetEntry(1024, &v));
  EXPECT_EQ(21, v);
  ASSERT_TRUE(map.GetEntry(-1024, &v));
  EXPECT_EQ(30, v);
  EXPECT_FALSE(map.GetEntry(2048, &v));
  EXPECT_EQ(30, v) << "a miss leaves the output alone";
}

TEST(IntMap, KeepsInsertionOrder) {
  IntMap<void*> map;
  // The second 5 must not move the key to the end nor list it twice.
  const int32_t keys[] = {5, -7, 1024, 0, 3000000, 5};
  for (int32_t k : keys) map.AddEntry(k, (void*)(intptr_t)(k + 1));
  std::vector<int32_t> seen;
  map.ForEachInOrder([&](int32_t k, void* v) {
    EXPECT_EQ((void*)(intptr_t)(k + 1), v);
    seen.push_back(k);
  });
  EXPECT_EQ((std::vector<int32_t>{5, -7, 1024, 0, 3000000}), seen);
}

}  // namespace
