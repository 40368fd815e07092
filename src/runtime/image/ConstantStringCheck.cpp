#include "runtime/image/ConstantStringCheck.h"

#include <stddef.h>
#include <stdio.h>

#include "support/records/ByteOrder.h"
#include "support/strings/StringRecord.h"

namespace {

constexpr uint32_t kRecordLength = QN_STRING_RECORD_SIZE;

uint32_t Field(const uint8_t* record, size_t offset) { return LoadLittle32(record + offset); }

// The block of the space that holds [address, address + length), or null.
const uint8_t* BlockHolding(const ImageSpace& space, uint64_t address, uint64_t length,
                            uint32_t* blockSize) {
  const struct {
    const uint8_t* bytes;
    uint32_t size;
  } blocks[] = {{space.data, space.dataSize}, {space.code, space.codeSize}};
  for (const auto& b : blocks) {
    uint64_t begin = (uintptr_t)b.bytes;
    if (b.bytes && address >= begin && length <= b.size && address - begin <= b.size - length) {
      *blockSize = b.size;
      return b.bytes;
    }
  }
  return nullptr;
}

}  // namespace

bool CheckConstantStringRecord(const ImageSpace& space, uint32_t offset, std::string* problem) {
  if (space.dataSize < kRecordLength || offset > space.dataSize - kRecordLength) {
    *problem = "does not lie inside the data block (" + std::to_string(space.dataSize) + " bytes)";
    return false;
  }
  const uint8_t* record = space.data + offset;
  // The runtime reads the fields in place.
  if ((uintptr_t)record % alignof(stringStorage) != 0) {
    *problem = "is not aligned to " + std::to_string(alignof(stringStorage)) + " bytes";
    return false;
  }
  int32_t count = (int32_t)Field(record, offsetof(stringStorage, mRefCount));
  int32_t length = (int32_t)Field(record, offsetof(stringStorage, mLength));
  int32_t allocated = (int32_t)Field(record, offsetof(stringStorage, mAllocatedSize));
  uint32_t buffer = Field(record, offsetof(stringStorage, mBuffer));
  if (count != QN_STRING_CONSTANT_REFCOUNT) {
    // Constants carry the one count that marks them, far from both ends:
    // a release at that count does nothing, and locks cannot reach the
    // limit. Any other count could be counted past its limit or down to 0.
    *problem = "has the reference count " + std::to_string(count) + ", not that of a constant (" +
               std::to_string(QN_STRING_CONSTANT_REFCOUNT) + ")";
    return false;
  }
  if (length < 0 || (int64_t)allocated < (int64_t)length + 2) {
    *problem = "has the length " + std::to_string(length) + " in a buffer of " +
               std::to_string(allocated) + " bytes";
    return false;
  }
  // Length byte, text and terminator; the runtime may copy the whole
  // allocated buffer.
  uint64_t at = buffer ? (uint64_t)buffer : (uint64_t)(uintptr_t)record + kRecordLength;
  uint32_t blockSize = 0;
  const uint8_t* block = BlockHolding(space, at, (uint64_t)allocated, &blockSize);
  if (!block) {
    char where[32] = "the record's end";
    if (buffer) snprintf(where, sizeof where, "0x%08x", (unsigned)buffer);
    *problem = "has a text buffer of " + std::to_string(allocated) + " bytes at " + where +
               " that does not lie inside the image's blocks";
    return false;
  }
  if (block[at - (uintptr_t)block + (uint32_t)length + 1] != 0) {
    *problem = "has no terminating zero behind its text of " + std::to_string(length) + " bytes";
    return false;
  }
  return true;
}
