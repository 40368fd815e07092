/*
 * Exercises the random number built-ins from the bottom up: first the bare RndStep recurrence and
 * rnd, then RandomObject instances made through the class definition. The fixture keeps each
 * object it creates and releases it after the test, so a test body only seeds and draws. Sequence
 * tests run two equally seeded objects in step and compare them, while the range test draws often
 * enough to meet both ends.
 */
#include <gtest/gtest.h>

#include <vector>

#include "builtins/math/Random.h"
#include "objects/classes/DefinitionConverter.h"

namespace {

TEST(Rnd, TheGeneratorIsTheMinimalStandardOne) {
  int32_t state = 1;
  EXPECT_EQ(16807, RndStep(&state));
  EXPECT_EQ(282475249, RndStep(&state));
  EXPECT_EQ(1622650073, RndStep(&state));
  // The well-known check value: the 10,000th number from the seed 1.
  state = 1;
  // RndStep writes each number back through the pointer, so its results can be dropped: after the
  // loop state is the 10,000th number.
  for (int i = 0; i < 10000; i++) RndStep(&state);
  EXPECT_EQ(1043618065, state);
}

TEST(Rnd, ValuesLieOnAGridOf2ToTheMinus20Below1) {
  bool sawNonZero = false;
  for (int i = 0; i < 5000; i++) {
    double v = rnd();
    ASSERT_GE(v, 0.0);
    ASSERT_LT(v, 1.0);
    // 1048576 is 2 to the 20th, so this scaling is exact in a double and a fraction left over
    // would mean a finer grid.
    double scaled = v * 1048576.0;
    ASSERT_EQ(scaled, (double)(int64_t)scaled) << v;
    sawNonZero |= v != 0;
  }
  EXPECT_TRUE(sawNonZero);
}

class RandomTest : public ::testing::Test {
 protected:
  RuntimeObject* New() {
    RuntimeObject* o = DefinitionNewInstance(RandomClassDefinition());
    made.push_back(o);
    return o;
  }
  void TearDown() override {
    for (RuntimeObject* o : made) RuntimeUnlockObject(o);
  }
  static RandomObject* R(RuntimeObject* o) { return reinterpret_cast<RandomObject*>(o); }
  std::vector<RuntimeObject*> made;
};

TEST_F(RandomTest, ASeedGivesARepeatableSequence) {
  RuntimeObject* a = New();
  RuntimeObject* b = New();
  RandomSeedSetter(a, 0, 0);
  EXPECT_EQ(0u, R(a)->table[0]);
  EXPECT_EQ(1u, R(a)->table[1]);
  EXPECT_EQ(31415822u, R(a)->table[2]);  // 1 x 31415821 + 1
  RandomSeedSetter(b, 0, 0);
  // The lag of 24 and 55: the first number replaces table[1] with table[0]
  // plus table[24].
  double expectedFirst = (double)((R(a)->table[0] + R(a)->table[24]) % 100000000u) / 1e8;
  // expectedFirst had to be computed before this loop, since the draws overwrite the table.
  std::vector<double> first;
  for (int i = 0; i < 200; i++) {
    double v = RandomNumber(a);
    ASSERT_GE(v, 0.0);
    ASSERT_LT(v, 1.0);
    EXPECT_EQ(v, RandomNumber(b));
    first.push_back(v);
  }
  EXPECT_EQ(expectedFirst, first[0]);
  RandomSeedSetter(a, 0, 0);
  for (double v : first) EXPECT_EQ(v, RandomNumber(a));
}

TEST_F(RandomTest, RandomizeSeedDoesNotRestartTheSequence) {
  RuntimeObject* a = New();
  RuntimeObject* b = New();
  RandomSeedSetter(a, 0, 12345);
  RandomSeedSetter(b, 0, 12345);
  RandomNumber(a);
  RandomNumber(b);
  // Only a is randomized; b is the control that shows what the undisturbed sequence gives next.
  RandomizeSeed(a);
  EXPECT_EQ(RandomNumber(b), RandomNumber(a));
}

TEST_F(RandomTest, ANewObjectIsSeededFromTheClock) {
  RuntimeObject* a = New();
  EXPECT_EQ(55, R(a)->j);
  EXPECT_GT(R(a)->seed, 0.0);
  EXPECT_LT(R(a)->seed, 4294967295.0);
  EXPECT_EQ((uint32_t)(int64_t)R(a)->seed, R(a)->table[0]);
}

TEST_F(RandomTest, RangesStayWithinTheirBounds) {
  RuntimeObject* a = New();
  bool sawLow = false, sawHigh = false;
  for (int i = 0; i < 2000; i++) {
    int32_t die = RandomNumberInRangeMinMax(a, 1, 6);
    ASSERT_GE(die, 1);
    ASSERT_LE(die, 6);
    sawLow |= die == 1;
    sawHigh |= die == 6;
    int32_t below = RandomNumberLessThan(a, 10);
    ASSERT_GE(below, 0);
    ASSERT_LE(below, 9);
  }
  EXPECT_TRUE(sawLow && sawHigh);
  // The whole Integer range does not overflow.
  for (int i = 0; i < 100; i++) {
    // This range has 4294967296 values, one more than the largest uint32_t. Every int32_t is a
    // valid answer, so there is nothing to compare.
    int32_t any = RandomNumberInRangeMinMax(a, INT32_MIN, INT32_MAX);
    (void)any;
  }
}

}  // namespace
