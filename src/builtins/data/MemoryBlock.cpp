// MemoryBlock's lifetime, size, bounds rule and address conversions.
#include "builtins/data/MemoryBlock.h"

#include <string.h>

#include "objects/classes/DefinitionConverter.h"
#include "objects/exceptions/ExceptionClasses.h"
#include "objects/exceptions/ExceptionRaise.h"
#include "support/report/FailureReport.h"
#include "support/memory/Memory.h"

namespace {

// Leaves owned as it was, so callers that change the kind of block set it afterwards. A wrapped
// address is only forgotten, not freed.
void FreeOwnedBytes(MemoryBlockObject* b) {
  if (b->owned && b->size != 0 && b->data) OSfreelen(b->data, b->size);
  b->data = nullptr;
  b->size = 0;
}

// A new block object with its defaults (one reference), or null.
MemoryBlockObject* NewBlockObject() {
  return reinterpret_cast<MemoryBlockObject*>(DefinitionNewInstance(MemoryBlockClassDefinition()));
}

// size zero-filled bytes; true with null for 0.
bool AllocateZeroed(int32_t size, uint8_t** out) {
  *out = nullptr;
  if (size <= 0) return true;
  uint8_t* bytes = (uint8_t*)OSalloclen(size, kMemFullReturnNull);
  if (!bytes) return false;
  memset(bytes, 0, (size_t)size);
  *out = bytes;
  return true;
}

}  // namespace

MemoryBlockObject* MemoryBlockSelf(RuntimeObject* self, const char* file, int line) {
  if (!self) QNReportAssertion(file, line, "self");
  return reinterpret_cast<MemoryBlockObject*>(self);
}

// In an owned block of 8 bytes, offset 4 with width 4 passes (8 <= 8), while offset 5 reaches 9
// and raises. The sum is taken in 64 bits, so an offset near the 32-bit limit cannot wrap round to
// a small one.
bool MemoryBlockAccessible(MemoryBlockObject* b, int32_t offset, int64_t width, bool reading) {
  bool inside;
  if (!b->data || width < 0)
    inside = false;  // nothing to reach (writes too: no write through a null address)
  else if (!b->owned)
    inside = true;  // the caller keeps within the foreign memory
  else
    inside = offset >= 0 && !(reading && b->size == 0) && (int64_t)offset + width <= b->size;
  if (!inside) RuntimeRaiseOutOfBoundsException();
  return inside;
}

MemoryBlockObject* NewOwnedMemoryBlock(int32_t size) {
  uint8_t* bytes;
  // The bytes come first, so if the object cannot be made there is only this array to give back.
  // Size 0 succeeds with null bytes.
  if (size < 0 || !AllocateZeroed(size, &bytes)) return nullptr;
  MemoryBlockObject* b = NewBlockObject();
  if (!b) {
    if (bytes) OSfreelen(bytes, size);
    return nullptr;
  }
  b->data = bytes;
  b->size = size;
  b->owned = 1;
  return b;
}

extern "C" void MemoryBlockInitializer(RuntimeObject* self) {
  MemoryBlockObject* b = QN_MEMORYBLOCK_SELF(self);
  if (!b) return;
  b->owned = 1;
  b->littleEndian = 1;
}

extern "C" void MemoryBlockFinalizer(RuntimeObject* self) {
  MemoryBlockObject* b = QN_MEMORYBLOCK_SELF(self);
  if (b) FreeOwnedBytes(b);
}

extern "C" int32_t memoryBlockGetSize(RuntimeObject* self, int32_t) {
  MemoryBlockObject* b = QN_MEMORYBLOCK_SELF(self);
  if (!b) return 0;
  // A wrapped address has no known length and answers -1, although its size field holds 0.
  return b->owned ? b->size : -1;
}

bool MemoryBlockResize(MemoryBlockObject* b, int32_t size) {
  if (size == b->size) return true;
  if (size < 0) return false;
  if (size == 0) {
    FreeOwnedBytes(b);
    b->owned = 1;
    return true;
  }
  // The old array stays until the new one exists, so a failure here loses nothing. After success,
  // an address taken earlier with memoryBlockGetPtr from an owned block no longer points to its
  // bytes.
  uint8_t* bytes = (uint8_t*)OSalloclen(size, kMemFullReturnNull);
  if (!bytes) return false;
  // A wrapped address has no bytes of its own to keep.
  int32_t keep = b->owned && b->data ? (b->size < size ? b->size : size) : 0;
  // Growing from 8 to 12 copies 8 bytes and zeroes 4; shrinking from 12 to 8 copies 8 and zeroes
  // none.
  if (keep > 0) memcpy(bytes, b->data, (size_t)keep);
  memset(bytes + keep, 0, (size_t)(size - keep));
  // Must run before the new fields are stored, because it clears data and size. Foreign memory is
  // not this block's to free.
  if (b->owned) FreeOwnedBytes(b);
  b->data = bytes;
  b->size = size;
  b->owned = 1;
  return true;
}

extern "C" void memoryBlockSetSize(RuntimeObject* self, int32_t, int32_t size) {
  MemoryBlockObject* b = QN_MEMORYBLOCK_SELF(self);
  if (!b || MemoryBlockResize(b, size)) return;
  // MemoryBlockResize answers false for both failures, so the sign of size tells which exception
  // fits.
  if (size < 0)
    RuntimeRaiseOutOfBoundsException();
  else
    RuntimeRaiseNewException(OutOfMemoryExceptionClassDefinition());
}

extern "C" void memoryBlockNewConstructor(RuntimeObject* self, int32_t size) {
  MemoryBlockObject* b = QN_MEMORYBLOCK_SELF(self);
  if (!b) return;
  // Releases what the block already holds, so that running the constructor on a filled block does
  // not leak.
  FreeOwnedBytes(b);
  // Unlike the Size setter, a negative size counts as 0 here and raises nothing.
  if (size < 0) size = 0;
  uint8_t* bytes;
  if (!AllocateZeroed(size, &bytes)) {
    RuntimeRaiseNewException(OutOfMemoryExceptionClassDefinition());
    // AllocateZeroed has set bytes to null, so with size 0 the block ends up as a valid empty
    // owned one.
    size = 0;
  }
  b->data = bytes;
  b->size = size;
  b->owned = 1;
}

extern "C" RuntimeObject* newMemoryBlock(int32_t size) {
  return reinterpret_cast<RuntimeObject*>(NewOwnedMemoryBlock(size));
}

extern "C" RuntimeObject* PtrToMemoryBlock(void* address) {
  MemoryBlockObject* b = NewBlockObject();
  if (!b) return nullptr;
  ConvertPtrToMemoryBlock(&b->header, address);
  return &b->header;
}

extern "C" void ConvertPtrToMemoryBlock(RuntimeObject* self, void* address) {
  MemoryBlockObject* b = QN_MEMORYBLOCK_SELF(self);
  if (!b) return;
  // Has to come before owned is cleared below: FreeOwnedBytes frees only while the flag is set,
  // and the old bytes would leak otherwise.
  FreeOwnedBytes(b);
  b->data = (uint8_t*)address;
  b->size = 0;
  b->owned = 0;
}

extern "C" void* memoryBlockGetPtr(RuntimeObject* self) {
  MemoryBlockObject* b = QN_MEMORYBLOCK_SELF(self);
  return b ? b->data : nullptr;
}
