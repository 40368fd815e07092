// The code scan and the frame walk on hand-made code and frame chains.
#include <gtest/gtest.h>
#include <string.h>
#include <sys/mman.h>
#include <unistd.h>

#include <vector>

#include "objects/exceptions/FrameWalk.h"

namespace {

typedef std::vector<uint8_t> Bytes;

Bytes Block(uint32_t mark, int16_t local = 0) {
  Bytes b = {0xE9, 14, 0, 0, 0};
  for (int i = 0; i < 4; i++) b.push_back((uint8_t)(mark >> (8 * i)));
  b.insert(b.end(), {0, 0, (uint8_t)local, (uint8_t)((uint16_t)local >> 8)});
  b.insert(b.end(), {0x8B, 0xA5, 0xEC, 0xFF, 0xFF, 0xFF});
  return b;
}

Bytes Cat(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

// Where in code the scan from its first byte finds a handler; -1 for none.
long ScanAt(const Bytes& code, size_t start = 0) {
  const uint8_t* found = FindHandlerBlock(code.data() + start, code.data() + code.size());
  return found ? found - code.data() : -1;
}

const Bytes kNop = {0x90};
const Bytes kLeaveRet = {0xC9, 0xC3};
const Bytes kPopRet = {0x5D, 0xC3};

TEST(CodeScan, FindsTheFirstHandlerOfTheFunctionAndStopsAtItsEnd) {
  struct Case {
    const char* what;
    Bytes code;
    long expected;
  } cases[] = {
      {"handler after code", Cat({kNop, kNop, Block(kHandlerMark)}), 2},
      {"leave; ret ends the function", Cat({kNop, kLeaveRet, Block(kHandlerMark)}), -1},
      {"pop ebp; ret ends the function", Cat({kPopRet, Block(kHandlerMark)}), -1},
      {"a lone ret does not", Cat({{0xC3}, Block(kHandlerMark)}), 1},
      // An ordinary jump is skipped whole: its displacement may hold the
      // bytes of an end sequence.
      {"rel32 jump skipped whole", Cat({{0xE9, 0xC9, 0xC3, 0, 0}, Block(kHandlerMark)}), 5},
      {"rel8 jump skipped whole", Cat({{0xEB, 0x5D}, {0xC3, 0x90}, Block(kHandlerMark)}), 4},
      {"rel8 jump then handler", Cat({{0xEB, 0x5D}, Block(kHandlerMark)}), 2},
      {"nested handler passed over",
       Cat({Block(kNestedRegionBegin), Block(kHandlerMark), Block(kNestedRegionEnd),
            Block(kHandlerMark)}),
       57},
      {"two levels of nesting",
       Cat({Block(kNestedRegionBegin), Block(kNestedRegionBegin), Block(kHandlerMark),
            Block(kNestedRegionEnd), Block(kHandlerMark), Block(kNestedRegionEnd),
            Block(kHandlerMark)}),
       19 * 6},
      {"an unmatched region end is ignored",
       Cat({Block(kNestedRegionEnd), Block(kHandlerMark)}), 19},
      {"no end and no handler", Cat({kNop, kNop, kNop}), -1},
  };
  for (const Case& c : cases) EXPECT_EQ(c.expected, ScanAt(c.code)) << c.what;
}

TEST(CodeScan, AScanStartingInsideANestedRegionFindsItsHandler) {
  Bytes code = Cat({Block(kNestedRegionBegin), kNop, Block(kHandlerMark), Block(kNestedRegionEnd),
                    Block(kHandlerMark)});
  EXPECT_EQ(20, ScanAt(code, 19));
}

// A page of code followed by a page that may not be read: the scan must
// stop at the end of the code whatever the bytes say.
struct GuardedPage {
  GuardedPage() {
    size = (size_t)sysconf(_SC_PAGESIZE);
    base = (uint8_t*)mmap(nullptr, 2 * size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS,
                          -1, 0);
    mprotect(base + size, size, PROT_NONE);
    memset(base, 0x90, size);
  }
  ~GuardedPage() { munmap(base, 2 * size); }
  uint8_t* end() { return base + size; }
  uint8_t* base;
  size_t size;
};

TEST(CodeScan, NeverReadsPastTheEndOfTheCode) {
  GuardedPage page;
  // A jump whose mark would lie past the end, then a handler cut short.
  Bytes tails[] = {{0xE9, 0x11, 0x04}, Cat({Block(kHandlerMark)}), {0xC9}};
  for (Bytes& tail : tails) {
    Bytes cut(tail.begin(), tail.begin() + std::min<size_t>(tail.size(), 13));
    memcpy(page.end() - cut.size(), cut.data(), cut.size());
    EXPECT_EQ(nullptr, FindHandlerBlock(page.end() - 64, page.end()));
  }
}

// A hand-made stack: records at chosen places of an array, and code that
// holds one handler block.
struct FakeStack {
  uint32_t words[4096 / 4 * 3] = {};
  FrameRecord* At(size_t byteOffset) { return (FrameRecord*)((uint8_t*)words + byteOffset); }
  StackWindow Window() { return {(uintptr_t)words, (uintptr_t)words + sizeof words}; }
};

struct RegisteredCode {
  RegisteredCode() : code(Cat({kNop, kNop, Block(kHandlerMark, -8)})) {
    AddHandlerCodeRange(code.data(), code.data() + code.size());
  }
  ~RegisteredCode() { RemoveHandlerCodeRange(code.data()); }
  Bytes code;
};

TEST(FrameWalk, OnlyReturnAddressesInsideCompiledCodeAreScanned) {
  RegisteredCode image;
  // The same bytes outside any declared range: runtime or library code.
  Bytes library = image.code;
  FakeStack stack;
  FrameRecord* r0 = stack.At(0);
  FrameRecord* r1 = stack.At(64);
  FrameRecord* r2 = stack.At(128);
  FrameRecord* r3 = stack.At(192);
  *r0 = {r1, library.data()};
  *r1 = {r2, nullptr};
  *r2 = {r3, image.code.data()};
  *r3 = {nullptr, image.code.data()};
  HandlerTarget target = {};
  ASSERT_TRUE(FindHandlerFrame(r0, stack.Window(), &target));
  EXPECT_EQ(r2, target.record);
  EXPECT_EQ((uint8_t*)r3, target.handlerFrame);
  EXPECT_EQ(image.code.data() + 2, target.block);

  r2->returnAddress = library.data();
  EXPECT_FALSE(FindHandlerFrame(r0, stack.Window(), &target));
}

TEST(FrameWalk, TheChainEndsWhenItFallsStandsStillJumpsTooFarLeavesTheStackOrIsUnaligned) {
  RegisteredCode image;
  FakeStack stack;
  struct Case {
    const char* what;
    size_t next;  // byte offset of the next record from the first (at 4096)
    bool found;
  } cases[] = {
      {"a step of 4096 bytes", 4096 + 4096, true},
      {"a step of 4097 bytes", 4096 + 4097, false},
      {"a fall", 4000, false},
      {"standing still", 4096, false},
      {"past the stack window", sizeof stack.words - 4, false},
      {"an unaligned frame value", 4096 + 66, false},
  };
  for (const Case& c : cases) {
    memset(stack.words, 0, sizeof stack.words);
    FrameRecord* first = stack.At(4096);
    FrameRecord* next = stack.At(c.next);
    // The record after the first returns into compiled code with a handler;
    // the handler's function has a record of its own above it.
    // (Copied in: the records of the unaligned case are unaligned.)
    if (c.next != 4096 && c.next + 72 <= sizeof stack.words) {
      FrameRecord records[2] = {{stack.At(c.next + 64), image.code.data()}, {nullptr, nullptr}};
      memcpy(next, &records[0], sizeof records[0]);
      memcpy(stack.At(c.next + 64), &records[1], sizeof records[1]);
    }
    *first = {next, nullptr};
    HandlerTarget target = {};
    EXPECT_EQ(c.found, FindHandlerFrame(first, stack.Window(), &target)) << c.what;
  }
}

TEST(FrameWalk, NeverReadsARecordOutsideTheStack) {
  GuardedPage page;
  RegisteredCode image;
  // The last record's saved frame pointer leads into the page that may not
  // be read, within the step a frame may take.
  FrameRecord* first = (FrameRecord*)(page.end() - 32);
  *first = {(FrameRecord*)(page.end() + 64), image.code.data()};
  StackWindow window = {(uintptr_t)page.base, (uintptr_t)page.end()};
  HandlerTarget target = {};
  EXPECT_FALSE(FindHandlerFrame(first, window, &target));
  EXPECT_FALSE(FindHandlerFrame(nullptr, window, &target));
}

// A chain through the real stack may lead through words that belong to no
// variable (in the sanitizer build, the red zones around a frame's arrays):
// the walk reads them as words like any others, and the chain ends.
__attribute__((noinline)) bool WalkIntoTheWordsBehindAnArray() {
  alignas(8) char bytes[64] = {};
  FrameRecord* first = (FrameRecord*)(bytes + 56);
  *first = {(FrameRecord*)(bytes + 64), nullptr};
  HandlerTarget target = {};
  return FindHandlerFrame(first, CurrentStackWindow(), &target);
}

TEST(FrameWalk, ReadsTheStackWordsBehindAFramesArrays) {
  EXPECT_FALSE(WalkIntoTheWordsBehindAnArray());
}

TEST(FrameWalk, TheCurrentStackWindowHoldsTheCurrentFrame) {
  StackWindow window = CurrentStackWindow();
  uintptr_t here = (uintptr_t)__builtin_frame_address(0);
  EXPECT_LE(window.low, here);
  EXPECT_LT(here, window.high);
  EXPECT_NE(UINTPTR_MAX, window.high) << "the stack's bounds were not found";
}

}  // namespace
