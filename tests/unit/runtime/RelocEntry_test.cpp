// Rows whose code is filled on first use: only the rows handed out run
// their function, once, and lookups on several threads agree.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "runtime/linking/RelocEntry.h"

namespace {

int gAlpha, gBeta, gGamma;
std::atomic<int> gCalls[3];

template <int Row, int* Target>
void* CodeOf() {
  gCalls[Row]++;
  return Target;
}

// Puts a table of three rows with their code left to fill in place of the
// one the runtime's tests use, and hands that one back afterwards.
class LazyRows : public testing::Test {
 protected:
  void SetUp() override {
    savedCount_ = StaticRelocEntryCount();
    saved_ = savedCount_ > 0 ? GetRelocEntry(0) : nullptr;
    for (auto& calls : gCalls) calls = 0;
    RegisterEntryPointTable(rows_, 3, nullptr, 0, codeOf_);
  }
  void TearDown() override { RegisterEntryPointTable(saved_, savedCount_); }

  RelocEntry rows_[3] = {{"Alpha", nullptr, 0, 0}, {"Beta", nullptr, 0, 0}, {"Gamma", nullptr, 0, 0}};
  const RelocEntryCode codeOf_[3] = {&CodeOf<0, &gAlpha>, &CodeOf<1, &gBeta>,
                                     &CodeOf<2, &gGamma>};
  const RelocEntry* saved_ = nullptr;
  int32_t savedCount_ = 0;
};

TEST_F(LazyRows, ARowIsFilledWhenFirstHandedOutAndOnlyThen) {
  RelocEntry* beta = FindRelocEntry("beta");
  ASSERT_EQ(&rows_[1], beta);
  EXPECT_EQ(&gBeta, beta->code);
  EXPECT_EQ(&rows_[1], FindRelocEntry("BETA"));
  EXPECT_EQ(1, gCalls[1].load()) << "filled once";
  EXPECT_EQ(nullptr, rows_[0].code) << "a row nobody asked for is left alone";
  EXPECT_EQ(nullptr, rows_[2].code);
  EXPECT_EQ(0, gCalls[0].load() + gCalls[2].load());

  RelocEntry* gamma = GetRelocEntry(2);
  ASSERT_EQ(&rows_[2], gamma);
  EXPECT_EQ(&gGamma, gamma->code);
  EXPECT_EQ(nullptr, rows_[0].code);

  // An entry added later under a static row's name finds that row filled,
  // and keeps it.
  AddRelocEntry("Alpha", &gAlpha);
  EXPECT_EQ(&gAlpha, rows_[0].code);
  EXPECT_EQ(3, StaticRelocEntryCount());
}

TEST_F(LazyRows, LookupsOnSeveralThreadsAllSeeTheFunction) {
  // The name index is made by the first lookup, on the linker's thread.
  EXPECT_EQ(nullptr, FindRelocEntry("Delta"));
  std::atomic<int> wrong{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&] {
      for (int round = 0; round < 200; ++round) {
        RelocEntry* a = FindRelocEntry("Alpha");
        RelocEntry* g = GetRelocEntry(2);
        if (!a || a->code != &gAlpha || !g || g->code != &gGamma) wrong++;
      }
    });
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(0, wrong.load());
  EXPECT_EQ(&gAlpha, rows_[0].code);
  EXPECT_EQ(nullptr, rows_[1].code);
}

}  // namespace
