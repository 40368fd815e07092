// Guarded copies from and to addresses that come from outside: a bad
// address is an answer, never a crash.
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include "runtime/debugger/GuardedMemory.h"
#include "support/strings/String.h"

namespace {

class GuardedMemory : public ::testing::Test {
 protected:
  // Three pages: writable, read-only, inaccessible.
  void SetUp() override {
    mPage = (size_t)sysconf(_SC_PAGESIZE);
    void* at = mmap(nullptr, 3 * mPage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(at, MAP_FAILED);
    mBase = static_cast<uint8_t*>(at);
    mBase[mPage] = 0x5A;
    ASSERT_EQ(mprotect(mBase + mPage, mPage, PROT_READ), 0);
    ASSERT_EQ(mprotect(mBase + 2 * mPage, mPage, PROT_NONE), 0);
  }
  void TearDown() override { munmap(mBase, 3 * mPage); }
  uintptr_t At(size_t offset) const { return (uintptr_t)(mBase + offset); }

  size_t mPage = 0;
  uint8_t* mBase = nullptr;
};

TEST_F(GuardedMemory, ReadsWhatIsReadable) {
  struct Case {
    size_t page;
    ptrdiff_t offset;  // from the page's start
    size_t n;
    bool readable;
  } cases[] = {
      {0, 0, 8, true},    // writable page
      {1, 0, 4, true},    // read-only page
      {2, 0, 1, false},   // inaccessible page
      {2, -2, 4, false},  // straddles into it
  };
  for (const Case& c : cases) {
    uint8_t out[8] = {0};
    EXPECT_EQ(GuardedRead(At(c.page * mPage + c.offset), out, c.n), c.readable)
        << c.page << " " << c.offset;
  }
  uint8_t byte = 0;
  ASSERT_TRUE(GuardedRead(At(mPage), &byte, 1));
  EXPECT_EQ(byte, 0x5A);
  EXPECT_FALSE(GuardedRead(0, &byte, 1));
  EXPECT_FALSE(GuardedRead(UINTPTR_MAX - 1, &byte, 4));  // wraps around
}

TEST_F(GuardedMemory, WritesOnlyWhereWritable) {
  uint32_t value = 0xC0FFEE;
  EXPECT_TRUE(GuardedWrite(At(16), &value, 4));
  EXPECT_EQ(*(uint32_t*)(mBase + 16), 0xC0FFEEu);
  EXPECT_FALSE(GuardedWrite(At(mPage), &value, 4));
  EXPECT_EQ(mBase[mPage], 0x5A);
  EXPECT_FALSE(GuardedWrite(At(2 * mPage), &value, 4));
  EXPECT_FALSE(GuardedWrite(0, &value, 4));
  // The copies go on working after failures.
  EXPECT_TRUE(GuardedWrite(At(20), &value, 4));
  EXPECT_EQ(*(uint32_t*)(mBase + 20), 0xC0FFEEu);
}

TEST_F(GuardedMemory, StringRecordsAreReadThroughTheirFields) {
  string text("hello");
  std::string bytes;
  uint32_t encoding = 0;
  ASSERT_TRUE(GuardedStringBytes(text.Storage(), &bytes, &encoding));
  EXPECT_EQ(bytes, "hello");
  EXPECT_EQ(encoding, (uint32_t)kEncodingASCII);
  EXPECT_TRUE(GuardedStringBytes(nullptr, &bytes, &encoding));
  EXPECT_EQ(bytes, "");

  // A record whose buffer lies in the inaccessible page, one with a
  // negative length, and one that is itself unreadable.
  stringStorage* fake = reinterpret_cast<stringStorage*>(mBase + 64);
  *fake = stringStorage{1, mBase + 2 * mPage, 8, 5, kEncodingASCII};
  EXPECT_FALSE(GuardedStringBytes(fake, &bytes, &encoding));
  fake->mBuffer = mBase + 128;
  fake->mLength = -1;
  EXPECT_FALSE(GuardedStringBytes(fake, &bytes, &encoding));
  EXPECT_FALSE(
      GuardedStringBytes(reinterpret_cast<stringStorage*>(mBase + 2 * mPage), &bytes, &encoding));
}

}  // namespace
