// The _Blowfish entry points: a key set by the constructor, then Integer
// pairs or whole MemoryBlocks enciphered and deciphered in place.
#include <string.h>

#include "builtins/data/Blowfish.h"
#include "builtins/data/MemoryBlock.h"
#include "objects/exceptions/ExceptionClasses.h"
#include "objects/exceptions/ExceptionRaise.h"
#include "support/report/FailureReport.h"

namespace {

BlowfishObject* Self(RuntimeObject* self, int line) {
  if (!self) QNReportAssertion(__FILE__, line, "self");
  return reinterpret_cast<BlowfishObject*>(self);
}

// The bytes of a block that can be transformed, or false (after raising)
// when its length is not whole groups of 8.
bool BlockBytes(RuntimeObject* object, const char* message, uint8_t** bytes, int32_t* count,
                bool* bigEndian) {
  MemoryBlockObject* block = reinterpret_cast<MemoryBlockObject*>(object);
  if (!block || !block->data) return false;
  if (block->size % 8 != 0) {
    RuntimeRaiseExceptionWithMessage(UnsupportedFormatExceptionClassDefinition(), string(message),
                                     0);
    return false;
  }
  *bytes = block->data;
  *count = block->size;
  *bigEndian = !block->littleEndian;
  return true;
}

}  // namespace

extern "C" void BlowfishInitialize(RuntimeObject* self, stringStorage* key) {
  BlowfishObject* b = Self(self, __LINE__);
  if (!b) return;
  memset(&b->tables, 0, sizeof b->tables);
  int32_t length = stringStorage::Length(key);
  if (length <= 0) {
    RuntimeReportFailure(kFailureDialog, kErrorFailedAssertion, "Common/BlowFish", __LINE__,
                         "initStr", "Cannot initialize blowfish with an empty string");
    return;
  }
  // Every byte of the key counts, zero bytes included: a binary key is
  // not cut short at its first zero.
  BlowfishSetKey(&b->tables, (const uint8_t*)stringStorage::CString(key), length);
}

extern "C" void BlowfishEncipher(RuntimeObject* self, int32_t* xl, int32_t* xr) {
  BlowfishObject* b = Self(self, __LINE__);
  if (!b || !xl || !xr) return;
  BlowfishEncipherPair(&b->tables, (uint32_t*)xl, (uint32_t*)xr);
}

extern "C" void BlowfishDecipher(RuntimeObject* self, int32_t* xl, int32_t* xr) {
  BlowfishObject* b = Self(self, __LINE__);
  if (!b || !xl || !xr) return;
  BlowfishDecipherPair(&b->tables, (uint32_t*)xl, (uint32_t*)xr);
}

extern "C" void BlowfishEncipherByBlock(RuntimeObject* self, RuntimeObject* block) {
  BlowfishObject* b = Self(self, __LINE__);
  uint8_t* bytes;
  int32_t count;
  bool bigEndian;
  if (!b || !BlockBytes(block, "The data being encrypted must be in multiples of 8 bytes", &bytes,
                        &count, &bigEndian))
    return;
  BlowfishEncipherBytes(&b->tables, bytes, count, bigEndian);
}

extern "C" void BlowfishDecipherByBlock(RuntimeObject* self, RuntimeObject* block) {
  BlowfishObject* b = Self(self, __LINE__);
  uint8_t* bytes;
  int32_t count;
  bool bigEndian;
  if (!b || !BlockBytes(block, "The data being decrypted must be in multiples of 8 bytes", &bytes,
                        &count, &bigEndian))
    return;
  BlowfishDecipherBytes(&b->tables, bytes, count, bigEndian);
}
