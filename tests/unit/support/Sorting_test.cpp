#include "support/containers/Sorting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace {

// The caller's data the sorters see only through positions.
struct Item {
  int key;
  int tag;  // original position, to see what moved
};
std::vector<Item> gItems;
int gCompares = 0;
int gExchanges = 0;
int gLastDirection = 0;

int32_t Compare(int32_t i, int32_t j, int32_t direction) {
  ++gCompares;
  gLastDirection = direction;
  int a = gItems.at(i).key, b = gItems.at(j).key;
  int r = a < b ? -1 : (a > b ? 1 : 0);
  return direction > 0 ? r : -r;
}

void Exchange(int32_t i, int32_t j, int32_t direction) {
  ++gExchanges;
  gLastDirection = direction;
  std::swap(gItems.at(i), gItems.at(j));
}

bool Less(int32_t i, int32_t j) {
  ++gCompares;
  return gItems.at(i).key < gItems.at(j).key;
}

void Swap(int32_t i, int32_t j) {
  ++gExchanges;
  std::swap(gItems.at(i), gItems.at(j));
}

void Load(const std::vector<int>& keys) {
  gItems.clear();
  for (size_t i = 0; i < keys.size(); ++i) gItems.push_back({keys[i], (int)i});
  gCompares = gExchanges = 0;
}

std::vector<int> Keys() {
  std::vector<int> k;
  for (auto& it : gItems) k.push_back(it.key);
  return k;
}

TEST(Sorting, OrderSorterDirectionZeroDoesNothing) {
  Load({3, 1, 2});
  orderSorter(0, 3, Compare, Exchange, 0);
  EXPECT_EQ(0, gCompares);
  EXPECT_EQ(0, gExchanges);
  EXPECT_EQ((std::vector<int>{3, 1, 2}), Keys());
}

TEST(Sorting, OrderSorterOneElementCallsNothing) {
  Load({5});
  orderSorter(0, 1, Compare, Exchange, 1);
  EXPECT_EQ(0, gCompares);
  EXPECT_EQ(0, gExchanges);
  Load({});
  orderSorter(0, 0, Compare, Exchange, 1);
  EXPECT_EQ(0, gCompares);
}

TEST(Sorting, OrderSorterSortsBothDirections) {
  Load({5, 3, 9, 1, 7, 3, 0, 8});
  orderSorter(0, 8, Compare, Exchange, 1);
  EXPECT_EQ((std::vector<int>{0, 1, 3, 3, 5, 7, 8, 9}), Keys());
  EXPECT_EQ(1, gLastDirection);
  orderSorter(0, 8, Compare, Exchange, -1);
  EXPECT_EQ((std::vector<int>{9, 8, 7, 5, 3, 3, 1, 0}), Keys());
  EXPECT_EQ(-1, gLastDirection);
}

TEST(Sorting, OrderSorterSortsOnlyTheHalfOpenRange) {
  Load({9, 8, 7, 6, 5, 4});
  orderSorter(1, 5, Compare, Exchange, 1);
  EXPECT_EQ((std::vector<int>{9, 5, 6, 7, 8, 4}), Keys());
}

TEST(Sorting, OrderSorterRandomInputs) {
  std::mt19937 rng(12345);
  for (int n = 0; n < 60; ++n) {
    for (int round = 0; round < 5; ++round) {
      std::vector<int> keys(n);
      for (int& k : keys) k = (int)(rng() % (round == 0 ? 3 : 100));
      Load(keys);
      orderSorter(0, n, Compare, Exchange, 1);
      std::sort(keys.begin(), keys.end());
      ASSERT_EQ(keys, Keys()) << "n=" << n << " round=" << round;
    }
  }
}

TEST(Sorting, OrderSorterAlreadySortedAndEqual) {
  Load({1, 1, 1, 1, 1});
  orderSorter(0, 5, Compare, Exchange, 1);
  EXPECT_EQ(0, gExchanges);  // equal elements stay where they are
  Load({1, 2, 3, 4, 5, 6});
  orderSorter(0, 6, Compare, Exchange, 1);
  EXPECT_EQ(0, gExchanges);
}

TEST(Sorting, SorterRandomInputs) {
  std::mt19937 rng(777);
  for (int n = 0; n < 80; ++n) {
    for (int round = 0; round < 5; ++round) {
      std::vector<int> keys(n);
      for (int& k : keys) k = (int)(rng() % (round == 0 ? 2 : 1000));
      Load(keys);
      sorter(n, Less, Swap);
      std::sort(keys.begin(), keys.end());
      ASSERT_EQ(keys, Keys()) << "n=" << n << " round=" << round;
    }
  }
}

TEST(Sorting, SorterRangeIsClosed) {
  Load({9, 8, 7, 6, 5, 4, 3, 2, 1, 0});
  SorterRange(2, 8, Less, Swap);
  EXPECT_EQ((std::vector<int>{9, 8, 1, 2, 3, 4, 5, 6, 7, 0}), Keys());
}

TEST(Sorting, SorterOfNothing) {
  Load({});
  sorter(0, Less, Swap);
  sorter(-3, Less, Swap);
  Load({4});
  sorter(1, Less, Swap);
  EXPECT_EQ(0, gCompares);
  EXPECT_EQ(0, gExchanges);
}

TEST(Sorting, SorterSmallRestSelectsTheMaximum) {
  // Five elements or fewer: repeatedly the largest goes to the end.
  Load({2, 5, 1, 4, 3});
  sorter(5, Less, Swap);
  EXPECT_EQ((std::vector<int>{1, 2, 3, 4, 5}), Keys());
  EXPECT_EQ(4 + 3 + 2 + 1, gCompares);
}

}  // namespace
