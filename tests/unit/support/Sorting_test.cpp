/*
 * Checks sorters that reach the data only through callbacks on positions, and the merge sort
 * template on plain values. Load fills gItems and clears the counts; the sorter then calls Compare
 * and Exchange, or Less and Swap, which work on gItems and count their calls; the test reads back
 * keys, tags or counts. This state is global because the callbacks receive only positions and, for
 * orderSorter, a direction. Counts add up until the next Load, so a run to be measured needs its
 * own.
 */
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
// Set by both orderSorter callbacks and not cleared by Load; it shows the direction the sorter
// last handed on.
int gLastDirection = 0;

// The direction is applied here: keys 3 and 5 give -1 for direction 1 and 1 for direction -1, so a
// negative result means that i goes first either way. Equal keys give 0 in both directions, which
// the stability test relies on.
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
  // Positions 1 to 4 are sorted; the 9 before them and the 4 at position 5 stay.
  orderSorter(1, 5, Compare, Exchange, 1);
  EXPECT_EQ((std::vector<int>{9, 5, 6, 7, 8, 4}), Keys());
}

TEST(Sorting, OrderSorterRandomInputs) {
  std::mt19937 rng(12345);
  for (int n = 0; n < 60; ++n) {
    for (int round = 0; round < 5; ++round) {
      std::vector<int> keys(n);
      // Round 0 draws from three keys only, which forces many ties.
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
  // Here the end belongs to the range: positions 2 to 8 are sorted, and the outer 9, 8 and 0 stay.
  SorterRange(2, 8, Less, Swap);
  EXPECT_EQ((std::vector<int>{9, 8, 1, 2, 3, 4, 5, 6, 7, 0}), Keys());
}

TEST(Sorting, SorterOfNothing) {
  // With gItems empty, a callback would throw from at(); for the single element, the counts
  // cleared by the second Load must stay 0.
  Load({});
  sorter(0, Less, Swap);
  sorter(-3, Less, Swap);
  Load({4});
  sorter(1, Less, Swap);
  EXPECT_EQ(0, gCompares);
  EXPECT_EQ(0, gExchanges);
}

// The work stays O(n log n) whatever the keys: many ties (a column of a
// few values), sorted, reversed, all equal, distinct. Each compare happens
// before any element moves, and each element moves at most once.
TEST(Sorting, BothSortersStayWithinNLogNOnAnyKeys) {
  const int n = 20000;
  std::mt19937 rng(4242);
  struct Shape {
    const char* name;
    int (*key)(int i, std::mt19937& rng);
  };
  // 7919 and 20000 share no factor, so the "distinct" shape gives each key from 0 to 19999 once.
  const Shape shapes[] = {
      {"seven values", [](int, std::mt19937& r) { return (int)(r() % 7); }},
      {"distinct", [](int i, std::mt19937&) { return (int)((i * 7919u) % 20000u); }},
      {"sorted", [](int i, std::mt19937&) { return i; }},
      {"reversed", [](int i, std::mt19937&) { return -i; }},
      {"all equal", [](int, std::mt19937&) { return 3; }},
      {"two values, alternating", [](int i, std::mt19937&) { return i & 1; }},
  };
  // 2^14 = 16384 is below 20000 and 2^15 = 32768 above it, so the factor is 15 and the bound
  // 320000.
  const long bound = (long)n * 15 + n;  // n * ceil(log2 n) + n
  for (const Shape& shape : shapes) {
    std::vector<int> keys(n);
    for (int i = 0; i < n; ++i) keys[i] = shape.key(i, rng);
    std::vector<int> want = keys;
    std::stable_sort(want.begin(), want.end());

    Load(keys);
    orderSorter(0, n, Compare, Exchange, 1);
    EXPECT_EQ(want, Keys()) << shape.name;
    EXPECT_LE(gCompares, bound) << shape.name;
    // Putting a cycle of k misplaced elements in order takes k - 1 exchanges, so n elements need
    // at most n - 1.
    EXPECT_LT(gExchanges, n) << shape.name;

    Load(keys);
    sorter(n, Less, Swap);
    EXPECT_EQ(want, Keys()) << shape.name;
    EXPECT_LE(gCompares, bound) << shape.name;
    EXPECT_LT(gExchanges, n) << shape.name;
  }
}

// Elements that compare equal keep their order, in both directions.
TEST(Sorting, SortersAreStable) {
  std::mt19937 rng(99);
  std::vector<int> keys(500);
  for (int& k : keys) k = (int)(rng() % 5);
  for (int direction : {1, -1}) {
    Load(keys);
    orderSorter(0, (int32_t)keys.size(), Compare, Exchange, direction);
    for (size_t i = 1; i < gItems.size(); ++i) {
      // Equal keys stand side by side once sorted, so comparing neighbours covers every tie.
      if (gItems[i - 1].key != gItems[i].key) continue;
      ASSERT_LT(gItems[i - 1].tag, gItems[i].tag) << "direction " << direction << " at " << i;
    }
  }
  Load(keys);
  sorter((int32_t)keys.size(), Less, Swap);
  for (size_t i = 1; i < gItems.size(); ++i)
    if (gItems[i - 1].key == gItems[i].key) ASSERT_LT(gItems[i - 1].tag, gItems[i].tag) << i;
}

// A compare that answers at random (an application's comparison may) ends
// with the same elements, each once, and never names a position outside
// the range (gItems.at would throw).
TEST(Sorting, AContradictoryCompareStillGivesTheSameElements) {
  static std::mt19937 rng(7);
  // The answer is -1, 0 or 1 whatever the positions hold; the two at() calls only check the range.
  auto coin = [](int32_t i, int32_t j, int32_t) -> int32_t {
    gItems.at(i);
    gItems.at(j);
    ++gCompares;
    return (int32_t)(rng() % 3) - 1;
  };
  for (int n : {2, 3, 17, 1000}) {
    std::vector<int> keys(n);
    // Key and tag both start as i, so keys also serves as the expected list of sorted tags.
    for (int i = 0; i < n; ++i) keys[i] = i;
    Load(keys);
    orderSorter(0, n, coin, Exchange, 1);
    std::vector<int> tags;
    for (auto& it : gItems) tags.push_back(it.tag);
    std::sort(tags.begin(), tags.end());
    EXPECT_EQ(keys, tags) << n;
    EXPECT_LE(gCompares, (long)n * 11 + n) << n;
  }
}

// The template itself, on values: stable, and taking over runs in order.
TEST(Sorting, StableMergeSortOfValues) {
  std::vector<std::pair<int, int>> values;
  // 37 leaves 1 when divided by 6, so the keys run from 0 to 5 and repeat. The second value is the
  // original index, which byKey ignores but the comparison with want sees.
  for (int i = 0; i < 100; ++i) values.push_back({(i * 37) % 6, i});
  std::vector<std::pair<int, int>> want = values;
  auto byKey = [](const std::pair<int, int>& a, const std::pair<int, int>& b) {
    return a.first < b.first;
  };
  std::stable_sort(want.begin(), want.end(), byKey);
  StableMergeSort(&values, byKey);
  EXPECT_EQ(want, values);
  int calls = 0;
  std::vector<int> sorted(1000);
  for (int i = 0; i < 1000; ++i) sorted[i] = i;
  // Joining 1000 single elements into one run takes 999 joins; at one compare each on sorted
  // input, the count stays below 1000.
  StableMergeSort(&sorted, [&](int a, int b) { ++calls; return a < b; });
  EXPECT_LT(calls, 1000);  // one look at each meeting of two runs
}

}  // namespace
