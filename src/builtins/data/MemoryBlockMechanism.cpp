/*
 * Keeps a position and a length over a locked MemoryBlock and copies bytes in and out at that
 * position. SetBlock must come first; without a block, reads and writes of one byte or more fail.
 * Write lets Grow enlarge an owned block ahead of need, so mLength, not the block's size, tells
 * how much is stream content, and Close cuts off the spare room. A wrapped address has no known
 * size, so the limits, growth and trimming apply to owned blocks.
 */
#include "builtins/data/MemoryBlockMechanism.h"

#include <string.h>

#include "objects/exceptions/ExceptionRaise.h"
#include "support/report/FailureReport.h"

namespace {

// The block grows by its own size, at least 32 bytes and at most 1 MB.
int64_t GrowthStep(int32_t size) {
  // Sizes 10, 5000 and 3000000 give steps of 32, 5000 and 1048576.
  if (size < 32) return 32;
  return size > 1048576 ? 1048576 : size;
}

}  // namespace

MemoryBlockMechanism::~MemoryBlockMechanism() { Close(); }

void MemoryBlockMechanism::SetBlock(RuntimeObject* block) {
  if (!block) {
    RuntimeRaiseNilObjectException();
    return;
  }
  // Must run before the fields change, since it trims and unlocks the former block by them.
  Close();
  RuntimeLockObject(block);
  mBlock = reinterpret_cast<MemoryBlockObject*>(block);
  mPosition = 0;
  mLength = mBlock->size;
}

bool MemoryBlockMechanism::Read(void* buffer, int32_t count, int32_t* actual) {
  if (actual) *actual = 0;
  if (!buffer) {
    QNReportAssertion(__FILE__, __LINE__, "data");
    return false;
  }
  if (count < 1) return true;
  if (!mBlock || !mBlock->data) return false;
  if (mBlock->owned) {
    // The block's Size may have been made smaller behind the stream's back:
    // never read beyond the block itself.
    int32_t end = mLength < mBlock->size ? mLength : mBlock->size;
    // With length 100, size 80 and position 70, a request for 20 becomes 10. A position past the
    // end gives a negative count, which fails below.
    if (count > end - mPosition) count = end - mPosition;
    if (count < 1) return false;
  }
  memcpy(buffer, mBlock->data + mPosition, (size_t)count);
  if (actual) *actual = count;
  mPosition += count;
  return true;
}

bool MemoryBlockMechanism::Grow(int32_t count) {
  int64_t end = (int64_t)mPosition + count;
  int32_t size = mBlock->size;
  // A write that ends exactly at the block's end already grows it.
  if (end < size) return true;
  int64_t step = GrowthStep(size);
  int64_t wanted = size + step;
  // Size 100, position 90: 50 bytes end at 140 and the size becomes 200; 500 bytes end at 590, so
  // it becomes 100 + 500 + 100 = 700.
  if (wanted < end) wanted = size + (int64_t)count + step;
  // A position left beyond the block by SetLength still gets room for
  // every byte written.
  if (wanted < end) wanted = end + step;
  // Near the 32-bit limit the spare room is given up and just the needed size is asked for.
  if (wanted > INT32_MAX) wanted = end;
  return wanted <= INT32_MAX && MemoryBlockResize(mBlock, (int32_t)wanted);
}

bool MemoryBlockMechanism::Write(const void* buffer, int32_t count) {
  if (!buffer || count < 1) return true;
  if (!mBlock) return false;
  if (mBlock->owned && !Grow(count)) return false;
  // Tested after Grow, since an empty block may get its memory there.
  if (!mBlock->data) return false;
  memcpy(mBlock->data + mPosition, buffer, (size_t)count);
  mPosition += count;
  if (mPosition > mLength) mLength = mPosition;
  return true;
}

bool MemoryBlockMechanism::Close() {
  if (!mBlock) return true;
  // A stream of length 0 leaves the block's size alone.
  if (mLength > 0 && mBlock->owned) MemoryBlockResize(mBlock, mLength);
  RuntimeObject* block = &mBlock->header;
  // Cleared before the unlock, which may end the block's life; a second Close, as from the
  // destructor, then finds nothing to do.
  mBlock = nullptr;
  mPosition = 0;
  mLength = 0;
  RuntimeUnlockObject(block);
  return true;
}

bool MemoryBlockMechanism::AtEnd() {
  if (!mBlock) return true;
  return mBlock->owned && mPosition >= mLength;
}

bool MemoryBlockMechanism::SetPosition(int64_t wanted) {
  if (!mBlock) return true;
  // A block is addressed with 32 bits: a farther position is refused.
  if (wanted > INT32_MAX || wanted < INT32_MIN) return false;
  int32_t position = (int32_t)wanted;
  if (mBlock->owned) {
    if (position < 0) position = 0;
    if (position > mBlock->size) position = mBlock->size;
  }
  // Over a wrapped address a negative position is kept and reaches bytes before it.
  mPosition = position;
  return true;
}

int64_t MemoryBlockMechanism::GetLength() {
  if (!mBlock) return 0;
  return mBlock->owned ? mLength : -1;
}

bool MemoryBlockMechanism::SetLength(int64_t wanted) {
  if (!mBlock) return true;
  if (wanted > INT32_MAX || wanted < INT32_MIN) return false;
  int32_t length = (int32_t)wanted;
  if (!MemoryBlockResize(mBlock, length)) return false;
  mLength = length;
  return true;
}

int64_t MemoryBlockMechanism::GetPosition() { return mPosition; }
