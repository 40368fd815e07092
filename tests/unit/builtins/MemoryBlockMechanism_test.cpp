/*
 * Tests a stream that reads and writes a memory block. The stream keeps its own position and
 * length and holds a reference to the block from SetBlock until it is closed or destroyed. Writing
 * may make the block larger than its contents, and closing trims it to the stream's length. A
 * block that wraps a foreign address has no known length and is left as it is.
 */
#include <gtest/gtest.h>

#include <string.h>

#include "FailureCapture.h"
#include "ValueClassTestSupport.h"
#include "builtins/data/MemoryBlockMechanism.h"

namespace {

typedef std::vector<uint8_t> Bytes;

TEST(MemoryBlockMechanism, WritingGrowsTheBlockAndCloseTrimsIt) {
  struct Case {
    int32_t firstWrite, sizeAfterFirst, secondWrite, sizeAfterSecond;
  } cases[] = {
      {10, 32, 30, 64},  // 0 + 32, then by the block's own size
      {40, 72, 1, 72},   // 0 + 40 + 32 at once
      {31, 32, 1, 64},   // a write that reaches the end grows the block too
  };
  for (const Case& c : cases) {
    TestBlock block(0);
    uint8_t bytes[100];
    for (int i = 0; i < 100; i++) bytes[i] = (uint8_t)(i + 1);
    {
      MemoryBlockMechanism stream;
      stream.SetBlock(block.object());
      EXPECT_EQ(0, stream.GetLength());
      EXPECT_TRUE(stream.Write(bytes, c.firstWrite));
      EXPECT_EQ(c.sizeAfterFirst, block->size) << c.firstWrite;
      // Continues at the position the first write left. 10 + 30 is 40, past 32, so the block
      // doubles to 64; 40 + 1 fits in 72; 31 + 1 is exactly 32 and still doubles.
      EXPECT_TRUE(stream.Write(bytes, c.secondWrite));
      EXPECT_EQ(c.sizeAfterSecond, block->size) << c.firstWrite << " then " << c.secondWrite;
      // The length counts the bytes written, not the spare room in the block.
      EXPECT_EQ(c.firstWrite + c.secondWrite, stream.GetLength());
      EXPECT_TRUE(stream.Close());
    }
    EXPECT_EQ(c.firstWrite + c.secondWrite, block->size);
    // Both writes take their bytes from the start of the array, so only the first stretch can be
    // compared with it directly.
    EXPECT_EQ(0, memcmp(bytes, block->data, (size_t)c.firstWrite));
    EXPECT_EQ(1, block->header.refCount);  // the stream gave its reference back
  }
}

// Without a call to Close, the destructor must still trim the block to three bytes and release the
// second reference.
TEST(MemoryBlockMechanism, DestroyingTheStreamClosesIt) {
  TestBlock block(0);
  {
    MemoryBlockMechanism stream;
    stream.SetBlock(block.object());
    const uint8_t three[3] = {7, 8, 9};
    EXPECT_TRUE(stream.Write(three, 3));
    EXPECT_EQ(2, block->header.refCount);
  }
  EXPECT_EQ((Bytes{7, 8, 9}), block.bytes());
  EXPECT_EQ(1, block->header.refCount);
}

TEST(MemoryBlockMechanism, ReadsStopAtTheStreamsLength) {
  TestBlock block(Bytes{1, 2, 3, 4, 5});
  MemoryBlockMechanism stream;
  stream.SetBlock(block.object());
  EXPECT_EQ(2, block->header.refCount);
  uint8_t out[8] = {};
  int32_t got = -1;
  EXPECT_TRUE(stream.Read(out, 3, &got));
  EXPECT_EQ(3, got);
  EXPECT_FALSE(stream.AtEnd());
  // Only two of the five bytes are left, and a short read still succeeds. The next read gets
  // nothing and fails, whereas asking for zero bytes succeeds even at the end.
  EXPECT_TRUE(stream.Read(out, 8, &got));
  EXPECT_EQ(2, got);
  EXPECT_EQ(4, out[0]);
  EXPECT_TRUE(stream.AtEnd());
  EXPECT_FALSE(stream.Read(out, 1, &got));
  EXPECT_EQ(0, got);
  EXPECT_TRUE(stream.Read(out, 0, &got));

  // Positions outside the stream are moved to the nearest end, 0 or 5, and the call still
  // succeeds.
  EXPECT_TRUE(stream.SetPosition(-3));
  EXPECT_EQ(0, stream.GetPosition());
  EXPECT_TRUE(stream.SetPosition(99));
  EXPECT_EQ(5, stream.GetPosition());
  {
    FailureCapture capture;
    EXPECT_FALSE(stream.Read(nullptr, 1, &got));
    EXPECT_TRUE(capture.Saw("data"));
  }
  EXPECT_TRUE(stream.Close());
  EXPECT_EQ(1, block->header.refCount);
  EXPECT_EQ(5, block->size);
}

// The block shrunk through its Size property while the stream holds it:
// the stream still counts the bytes it wrote, the block has fewer.
TEST(MemoryBlockMechanism, ReadsStayInsideABlockMadeSmaller) {
  TestBlock block(0);
  MemoryBlockMechanism stream;
  stream.SetBlock(block.object());
  uint8_t bytes[40];
  for (int i = 0; i < 40; i++) bytes[i] = (uint8_t)(i + 1);
  EXPECT_TRUE(stream.Write(bytes, 40));
  // The stream's length is still 40, but only 4 bytes remain in the block, so a read has to
  // respect the smaller of the two.
  memoryBlockSetSize(block.object(), 0, 4);
  EXPECT_TRUE(stream.SetPosition(0));
  uint8_t out[40] = {};
  int32_t got = -1;
  EXPECT_TRUE(stream.Read(out, 40, &got));
  EXPECT_EQ(4, got);
  EXPECT_EQ(0, memcmp(bytes, out, 4));
  EXPECT_FALSE(stream.Read(out, 1, &got));
  EXPECT_EQ(0, got);
  EXPECT_TRUE(stream.Close());
}

// With no block a stream acts as empty: transfers of one byte fail, while writing zero bytes,
// setting the length and closing succeed.
TEST(MemoryBlockMechanism, WithoutABlock) {
  MemoryBlockMechanism stream;
  uint8_t byte = 7;
  int32_t got = 0;
  EXPECT_FALSE(stream.Read(&byte, 1, &got));
  EXPECT_FALSE(stream.Write(&byte, 1));
  EXPECT_TRUE(stream.Write(&byte, 0));
  EXPECT_TRUE(stream.AtEnd());
  EXPECT_EQ(0, stream.GetLength());
  EXPECT_TRUE(stream.SetLength(5));
  EXPECT_TRUE(stream.Close());
  EXPECT_EQ("NilObjectException", RaisedClass([&] { stream.SetBlock(nullptr); }));
}

// Length -1 stands for unknown, so the end is never reported here. The read moves the position to
// 4, which is why the write lands on foreign[4].
TEST(MemoryBlockMechanism, AWrappedAddressHasNoLength) {
  uint8_t foreign[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  TestBlock wrapped = TestBlock::Adopt(PtrToMemoryBlock(foreign));
  MemoryBlockMechanism stream;
  stream.SetBlock(wrapped.object());
  EXPECT_EQ(-1, stream.GetLength());
  EXPECT_FALSE(stream.AtEnd());
  uint8_t out[4];
  int32_t got = 0;
  EXPECT_TRUE(stream.Read(out, 4, &got));
  EXPECT_EQ(4, got);
  EXPECT_EQ(1, out[0]);
  uint8_t two[2] = {9, 9};
  EXPECT_TRUE(stream.Write(two, 2));
  EXPECT_EQ(9, foreign[4]);
  EXPECT_TRUE(stream.Close());
  // Closing leaves the foreign memory wrapped, not replaced.
  EXPECT_EQ(foreign, wrapped->data);
  EXPECT_FALSE(wrapped->owned);
}

TEST(MemoryBlockMechanism, APositionBeyondAShrunkBlockStillGetsRoom) {
  TestBlock block(0);
  MemoryBlockMechanism stream;
  stream.SetBlock(block.object());
  uint8_t bytes[300] = {};
  EXPECT_TRUE(stream.Write(bytes, 300));
  // Shortening the stream leaves its position at 300. The next write therefore needs 305 bytes,
  // and doubling the block from 10 would not be enough; the last byte written is at 304.
  EXPECT_TRUE(stream.SetLength(10));
  EXPECT_EQ(10, block->size);
  uint8_t five[5] = {5, 5, 5, 5, 5};
  EXPECT_TRUE(stream.Write(five, 5));
  EXPECT_GE(block->size, 305);
  EXPECT_EQ(5, block->data[304]);
  EXPECT_FALSE(stream.SetLength(-1));
}

}  // namespace
