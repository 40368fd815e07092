#include "support/memory/Memory.h"

#include <gtest/gtest.h>
#include <stdio.h>
#include <string.h>

#include <string>
#include <vector>

#include <glib.h>

#include "support/report/FailureReport.h"

namespace {

// The captured report goes into a fixed buffer: capturing must not
// allocate, or it would change the byte count the tests look at.
char gLastReport[1024];
int gReportCount = 0;
// (The text is made by GLib, whose allocations do not go through ours.) It
// is written to standard error as every report is.
void Capture(int32_t, int16_t errorNumber, const char* sourcePath, int32_t line,
             const char* condition, const char* extraText) {
  char* text = FormatFailureReport(errorNumber, sourcePath, line, condition, extraText);
  snprintf(gLastReport, sizeof gLastReport, "%s", text);
  fprintf(stderr, "%s\n", text);
  g_free(text);
  ++gReportCount;
}

struct CaptureReports {
  CaptureReports() {
    gReportCount = 0;
    gLastReport[0] = 0;
    previous = SetFailureReporter(Capture);
  }
  ~CaptureReports() { SetFailureReporter(previous); }
  FailureReporterFunction previous;
};

const char kGuardReport[] =
    "Runtime Error 4: Failed Assertion\nPress OK to Continue\nPress Cancel to Quit.\n\n"
    "Please report what caused this error\nalong with the information below.\n\n"
    "../Common/dump: 105\nFailure Condition: 0\noverwrote start of block";

// Under AddressSanitizer the pools are bypassed (every block from malloc)
// and the sanitizer, not the guard words, catches misuse: the tests of pool
// reuse and of deliberate misuse have nothing to look at there.
#if defined(__SANITIZE_ADDRESS__)
#define SKIP_WITHOUT_POOLS() GTEST_SKIP() << "the pools are bypassed under AddressSanitizer"
#else
#define SKIP_WITHOUT_POOLS() (void)0
#endif

// Calls through a volatile pointer, so that the compiler neither pairs nor
// drops them.
void* (*volatile gNew)(size_t) = static_cast<void* (*)(size_t)>(&::operator new);
void (*volatile gDelete)(void*) = static_cast<void (*)(void*)>(&::operator delete);

TEST(Memory, ZeroAndNegativeSizesGiveNull) {
  uint32_t before = RuntimeDebugMemoryUsed();
  EXPECT_EQ(nullptr, OSalloclen(0, kMemFullQuit));
  EXPECT_EQ(nullptr, OSalloclen(-1, kMemFullQuit));
  EXPECT_EQ(nullptr, OSalloclen(-1000, kMemFullReturnNull));
  EXPECT_EQ(before, RuntimeDebugMemoryUsed());
  OSfreelen(nullptr, 16);  // ignored
  OSfreelen(nullptr, 1000);
  EXPECT_EQ(before, RuntimeDebugMemoryUsed());
}

TEST(Memory, PoolingBoundary) {
  uint32_t before = RuntimeDebugMemoryUsed();
  void* pooled = OSalloclen(252, kMemFullQuit);  // 63 words: pooled, counted
  ASSERT_NE(nullptr, pooled);
  EXPECT_EQ(before + 252, RuntimeDebugMemoryUsed());
  void* plain = OSalloclen(253, kMemFullQuit);  // 64 words: malloc, not counted
  ASSERT_NE(nullptr, plain);
  EXPECT_EQ(before + 252, RuntimeDebugMemoryUsed());
  memset(pooled, 0xAB, 252);
  memset(plain, 0xCD, 253);
  OSfreelen(plain, 253);
  EXPECT_EQ(before + 252, RuntimeDebugMemoryUsed());
  OSfreelen(pooled, 252);
  EXPECT_EQ(before, RuntimeDebugMemoryUsed());
}

TEST(Memory, LastFreedBlockIsReusedWithinItsWordCount) {
  SKIP_WITHOUT_POOLS();
  void* a = OSalloclen(37, kMemFullQuit);  // 10 words
  void* b = OSalloclen(40, kMemFullQuit);  // 10 words
  ASSERT_NE(a, b);
  OSfreelen(a, 37);
  OSfreelen(b, 40);
  // Last released first.
  void* c = OSalloclen(38, kMemFullQuit);
  EXPECT_EQ(b, c);
  void* d = OSalloclen(40, kMemFullQuit);
  EXPECT_EQ(a, d);
  // Another word count does not take them.
  void* e = OSalloclen(36, kMemFullQuit);  // 9 words
  OSfreelen(e, 36);
  void* f = OSalloclen(41, kMemFullQuit);  // 11 words
  EXPECT_NE(e, f);
  EXPECT_NE(c, f);
  OSfreelen(c, 38);
  OSfreelen(d, 40);
  OSfreelen(f, 41);
}

// Blocks of 256 KB and more lie above the C library's mapping threshold:
// the few freed last come back for the next request they hold, but never
// for more than they hold nor for less than half of it.
TEST(Memory, LargeFreedBlocksAreReusedForRequestsTheyHold) {
  SKIP_WITHOUT_POOLS();
  const int32_t kBig = 1 << 20;
  auto* a = (char*)OSalloclen(kBig, kMemFullQuit);
  ASSERT_NE(nullptr, a);
  memset(a, 1, (size_t)kBig);
  OSfreelen(a, kBig);
  auto* b = (char*)OSalloclen(kBig - 100, kMemFullQuit);
  EXPECT_EQ(a, b);
  memset(b, 2, (size_t)kBig - 100);
  OSfreelen(b, kBig - 100);
  auto* small = (char*)OSalloclen(300 * 1024, kMemFullQuit);
  EXPECT_NE(a, small);
  auto* larger = (char*)OSalloclen(2 * kBig, kMemFullQuit);
  EXPECT_NE(a, larger);
  memset(small, 3, 300 * 1024);
  memset(larger, 4, 2 * (size_t)kBig);
  // The kept block still serves what it holds.
  auto* again = (char*)OSalloclen(kBig, kMemFullQuit);
  EXPECT_EQ(a, again);
  OSfreelen(again, kBig);
  OSfreelen(small, 300 * 1024);
  OSfreelen(larger, 2 * kBig);
  // Above 4 MB nothing is kept: what stays allocated is bounded.
  auto* huge = (char*)OSalloclen(8 * kBig, kMemFullQuit);
  OSfreelen(huge, 8 * kBig);
  auto* next = (char*)OSalloclen(8 * kBig, kMemFullQuit);
  memset(next, 5, 8 * (size_t)kBig);
  OSfreelen(next, 8 * kBig);
}

TEST(Memory, CountFollowsRequestedSizes) {
  uint32_t before = RuntimeDebugMemoryUsed();
  void* a = OSalloclen(1, kMemFullQuit);
  void* b = OSalloclen(13, kMemFullQuit);
  void* c = OSalloclen(100, kMemFullQuit);
  EXPECT_EQ(before + 1 + 13 + 100, RuntimeDebugMemoryUsed());
  OSfreelen(b, 13);
  EXPECT_EQ(before + 1 + 100, RuntimeDebugMemoryUsed());
  OSfreelen(a, 1);
  OSfreelen(c, 100);
  EXPECT_EQ(before, RuntimeDebugMemoryUsed());
}

TEST(Memory, ManyBlocksCrossChunks) {
  // More than one 8192-byte chunk: every block distinct and writable.
  std::vector<void*> blocks;
  uint32_t before = RuntimeDebugMemoryUsed();
  for (int i = 0; i < 200; ++i) {
    void* p = OSalloclen(200, kMemFullQuit);
    ASSERT_NE(nullptr, p);
    memset(p, i, 200);
    blocks.push_back(p);
  }
  EXPECT_EQ(before + 200u * 200u, RuntimeDebugMemoryUsed());
  for (int i = 0; i < 200; ++i) {
    EXPECT_EQ((unsigned char)i, ((unsigned char*)blocks[i])[0]);
    EXPECT_EQ((unsigned char)i, ((unsigned char*)blocks[i])[199]);
  }
  for (void* p : blocks) OSfreelen(p, 200);
  EXPECT_EQ(before, RuntimeDebugMemoryUsed());
}

TEST(Memory, PlainBlocks) {
  void* p = OSalloc(10, kMemFullQuit);
  ASSERT_NE(nullptr, p);
  memset(p, 1, 10);
  OSfree(p);
  void* z = OSalloc(0, kMemFullReturnNull);
  EXPECT_NE(nullptr, z);
  OSfree(z);
}

// (Exhausting malloc itself cannot be done reliably here: under qemu-i386
// even a 2 GB request succeeds.)
int gHookCalls = 0;
void CountHook() { ++gHookCalls; fputs("hook ran\n", stderr); }

TEST(MemoryDeathTest, NewBeyondThe32BitSizeEndsTheProcess) {
  SetMemoryExhaustedHook(CountHook);
  EXPECT_EXIT(gNew((size_t)0xFFFFFFF0u), testing::ExitedWithCode(1),
              "hook ran\nThis application has run out of memory and must quit now.");
  SetMemoryExhaustedHook(nullptr);
}

TEST(Memory, NewPutsAGuardedHeaderInFront) {
  SKIP_WITHOUT_POOLS();  // it reads the header after the delete
  uint32_t before = RuntimeDebugMemoryUsed();
  void* p = gNew(20);
  BlockHeader* h = (BlockHeader*)p - 1;
  EXPECT_EQ(20u, h->size);
  EXPECT_EQ(kBlockGuardLive, h->guard);
  EXPECT_EQ(before + 28, RuntimeDebugMemoryUsed());
  gDelete(p);
  EXPECT_EQ(kBlockGuardDead, h->guard);
  EXPECT_EQ(before, RuntimeDebugMemoryUsed());
}

TEST(Memory, NewOfZeroGivesADistinctBlock) {
  void* a = gNew(0);
  void* b = gNew(0);
  ASSERT_NE(nullptr, a);
  ASSERT_NE(nullptr, b);
  EXPECT_NE(a, b);
  EXPECT_EQ(0u, ((BlockHeader*)a - 1)->size);
  EXPECT_EQ(kBlockGuardLive, ((BlockHeader*)a - 1)->guard);
  gDelete(a);
  gDelete(b);
}

TEST(Memory, DeleteOfNullDoesNothing) {
  CaptureReports capture;
  gDelete(nullptr);
  EXPECT_EQ(0, gReportCount);
}

TEST(Memory, ArrayFormsGoThroughTheGuardedAllocator) {
  uint32_t before = RuntimeDebugMemoryUsed();
  char* a = new char[10];
  EXPECT_EQ(10u, ((BlockHeader*)a - 1)->size);
  EXPECT_EQ(before + 18, RuntimeDebugMemoryUsed());
  delete[] a;
  EXPECT_EQ(before, RuntimeDebugMemoryUsed());
}

TEST(Memory, DoubleDeleteIsReportedAndTheBlockNotFreedAgain) {
  SKIP_WITHOUT_POOLS();
  CaptureReports capture;
  void* p = gNew(24);
  gDelete(p);
  EXPECT_EQ(0, gReportCount);
  testing::internal::CaptureStderr();
  uint32_t before = RuntimeDebugMemoryUsed();
  gDelete(p);
  uint32_t after = RuntimeDebugMemoryUsed();
  std::string err = testing::internal::GetCapturedStderr();
  ASSERT_EQ(1, gReportCount);
  EXPECT_STREQ(kGuardReport, gLastReport);
  EXPECT_EQ(std::string(kGuardReport) + "\n", err);
  EXPECT_EQ(before, after);
  // The block went onto its free list once only: two new blocks of its
  // size are distinct.
  void* a = gNew(24);
  void* b = gNew(24);
  EXPECT_NE(a, b);
  gDelete(a);
  gDelete(b);
}

TEST(Memory, OverwrittenGuardIsReportedAndTheBlockLeaked) {
  SKIP_WITHOUT_POOLS();
  CaptureReports capture;
  testing::internal::CaptureStderr();
  uint32_t before = RuntimeDebugMemoryUsed();
  void* p = gNew(16);
  ((uint32_t*)p)[-1] = 0x41414141;  // a write before the block's start
  gDelete(p);
  uint32_t after = RuntimeDebugMemoryUsed();
  testing::internal::GetCapturedStderr();
  ASSERT_EQ(1, gReportCount);
  EXPECT_STREQ(kGuardReport, gLastReport);
  EXPECT_EQ(before + 24, after);  // leaked, still counted
}

TEST(Memory, LargeObjectsAreGuardedToo) {
  CaptureReports capture;
  uint32_t before = RuntimeDebugMemoryUsed();
  void* p = gNew(1000);
  EXPECT_EQ(1000u, ((BlockHeader*)p - 1)->size);
  EXPECT_EQ(before, RuntimeDebugMemoryUsed());  // 1008 bytes: not pooled
  gDelete(p);
  EXPECT_EQ(0, gReportCount);
}

TEST(Memory, CriticalSectionFlag) {
  initializeMemoryCriticalSection();
  EXPECT_TRUE(memoryCriticalSectionInitialized());
  deleteMemoryCriticalSection();
  EXPECT_FALSE(memoryCriticalSectionInitialized());
  // Entering the section sets the flag again.
  OSfree(OSalloc(4, kMemFullQuit));
  EXPECT_TRUE(memoryCriticalSectionInitialized());
}

TEST(Memory, WrongSizeOfZeroIsNotFreed) {
  uint32_t before = RuntimeDebugMemoryUsed();
  void* p = OSalloclen(8, kMemFullQuit);
  OSfreelen(p, 0);  // a caller's mistake: left alone
  EXPECT_EQ(before + 8, RuntimeDebugMemoryUsed());
  OSfreelen(p, 8);
  EXPECT_EQ(before, RuntimeDebugMemoryUsed());
}

// The test switch fails exactly the allocation it names, whichever way it
// is asked for, and the ones after it are served again.
TEST(Memory, FailAllocationAfterFailsTheNthAllocationOnly) {
  uint32_t before = RuntimeDebugMemoryUsed();
  FailAllocationAfter(2);
  void* first = OSalloclen(16, kMemFullReturnNull);
  void* second = OSalloclen(16, kMemFullReturnNull);
  void* third = OSalloclen(16, kMemFullReturnNull);
  EXPECT_NE(nullptr, first);
  EXPECT_EQ(nullptr, second);
  EXPECT_NE(nullptr, third);
  // A failed pooled allocation counts no bytes.
  EXPECT_EQ(before + 32, RuntimeDebugMemoryUsed());
  OSfreelen(first, 16);
  OSfreelen(third, 16);

  FailAllocationAfter(1);
  EXPECT_EQ(nullptr, OSalloc(100000, kMemFullReturnNull));
  void* served = OSalloc(100000, kMemFullReturnNull);
  EXPECT_NE(nullptr, served);
  OSfree(served);

  // Turned off before it fires, it fails nothing.
  FailAllocationAfter(1);
  FailAllocationAfter(0);
  void* p = OSalloclen(8, kMemFullReturnNull);
  EXPECT_NE(nullptr, p);
  OSfreelen(p, 8);
  EXPECT_EQ(before, RuntimeDebugMemoryUsed());
}

TEST(MemoryDeathTest, AFailedAllocationThatMustNotFailEndsTheProcess) {
  EXPECT_EXIT(
      {
        FailAllocationAfter(1);
        gNew(24);
      },
      testing::ExitedWithCode(1), "run out of memory");
}

}  // namespace
