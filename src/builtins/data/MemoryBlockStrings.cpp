// MemoryBlock's text accessors (Pascal, C, wide and fixed-length texts) and
// its conversions to and from String. Text read from a block is raw bytes
// and carries no encoding (0xFFFF); wide text becomes UTF-16.
#include <string.h>

#include <vector>

#include "builtins/data/MemoryBlock.h"
#include "objects/exceptions/ExceptionClasses.h"
#include "objects/exceptions/ExceptionRaise.h"
#include "support/records/ByteOrder.h"
#include "support/memory/Memory.h"

namespace {

// The length is passed explicitly, because bytes from a block need not end in a zero. The caller
// receives the storage.
stringStorage* RawText(const uint8_t* bytes, int32_t n) {
  return string(bytes, n, kEncodingUnknown).ExtractStringStorage();
}

// Takes the line from the caller, so that a report names the accessor and not this helper.
MemoryBlockObject* Self(RuntimeObject* self, int line) {
  return MemoryBlockSelf(self, __FILE__, line);
}

}  // namespace

extern "C" stringStorage* memoryGetPString(RuntimeObject* self, int32_t offset) {
  MemoryBlockObject* b = Self(self, __LINE__);
  // The length byte must be tested before it is read; only then is the full extent known, and the
  // second test covers it. A length byte of 5 needs 6 accessible bytes.
  if (!b || !MemoryBlockAccessible(b, offset, 1, true)) return nullptr;
  int32_t n = b->data[offset];
  if (!MemoryBlockAccessible(b, offset, 1 + (int64_t)n, true)) return nullptr;
  return RawText(b->data + offset + 1, n);
}

extern "C" void memorySetPString(RuntimeObject* self, int32_t offset, stringStorage* value) {
  MemoryBlockObject* b = Self(self, __LINE__);
  int32_t n = stringStorage::Length(value);
  if (!b || !MemoryBlockAccessible(b, offset, 1 + (int64_t)n, false)) return;
  b->data[offset] = (uint8_t)n;
  memcpy(b->data + offset + 1, stringStorage::CString(value), (size_t)n);
}

extern "C" stringStorage* memoryGetCString(RuntimeObject* self, int32_t offset) {
  MemoryBlockObject* b = Self(self, __LINE__);
  if (!b || !MemoryBlockAccessible(b, offset, 1, true)) return nullptr;
  const uint8_t* start = b->data + offset;
  size_t n;
  // In an owned block the search stops at the block's end, and a text without a zero runs up to
  // there: size 8 and offset 5 give at most 3 bytes. For a wrapped address the zero is the sole
  // end mark, so one must be present.
  if (b->owned) {
    const void* zero = memchr(start, 0, (size_t)(b->size - offset));
    n = zero ? (size_t)((const uint8_t*)zero - start) : (size_t)(b->size - offset);
  } else {
    n = strlen((const char*)start);
  }
  return RawText(start, (int32_t)n);
}

extern "C" void memorySetCString(RuntimeObject* self, int32_t offset, stringStorage* value) {
  MemoryBlockObject* b = Self(self, __LINE__);
  int32_t n = stringStorage::Length(value);
  // The ending zero is counted in: a text of 3 bytes needs 4. When they don't fit, nothing is
  // written, not even a shortened text.
  if (!b || !MemoryBlockAccessible(b, offset, (int64_t)n + 1, false)) return;
  memcpy(b->data + offset, stringStorage::CString(value), (size_t)n);
  b->data[offset + n] = 0;
}

// 32-bit units up to the first zero unit, each holding one character.
extern "C" stringStorage* memoryGetWString(RuntimeObject* self, int32_t offset) {
  MemoryBlockObject* b = Self(self, __LINE__);
  // Without a known size the loop below would have no bound, so a wrapped address answers null.
  if (!b || !MemoryBlockAccessible(b, offset, 1, true) || !b->owned) return nullptr;
  std::vector<wchar_t> units;
  // Only whole units are read: size 10 and offset 0 give the units at 0 and 4, and the last two
  // bytes are ignored. The 64-bit index keeps at + 4 from overflowing.
  for (int64_t at = offset; at + 4 <= b->size; at += 4) {
    uint32_t unit;
    memcpy(&unit, b->data + at, 4);
    if (!b->littleEndian) unit = __builtin_bswap32(unit);
    if (unit == 0) break;
    units.push_back((wchar_t)unit);
  }
  string s;
  if (!units.empty()) s.ConstructFromWString(units.data(), (int32_t)units.size());
  return s.ExtractStringStorage();
}

extern "C" void memorySetWString(RuntimeObject* self, int32_t offset, stringStorage* value) {
  MemoryBlockObject* b = Self(self, __LINE__);
  if (!b) return;
  string utf16 = string(value).GetUTF16String();
  // Length counts bytes, and a UTF-16 unit has two.
  int32_t n = utf16.Length() / 2;
  // Each UTF-16 unit widens to 4 bytes and a zero unit follows: two units need 12 bytes.
  if (!MemoryBlockAccessible(b, offset, 4 * (int64_t)n + 4, false)) return;
  // The wide view starts behind the length byte, at an odd address.
  const uint8_t* source = n > 0 ? (const uint8_t*)utf16.WString() : nullptr;
  uint8_t* out = b->data + offset;
  // Runs once more than there are units; the last turn writes the ending zero, which is where
  // memoryGetWString stops.
  for (int32_t i = 0; i <= n; i++) {
    uint32_t unit = i < n ? LoadLittle16(source + 2 * i) : 0;
    if (!b->littleEndian) unit = __builtin_bswap32(unit);
    memcpy(out + 4 * i, &unit, 4);
  }
}

// The length alone sets the extent, so zero bytes, including the padding from memorySetString,
// come back as part of the text.
extern "C" stringStorage* memoryGetString(RuntimeObject* self, int32_t offset, int32_t length) {
  MemoryBlockObject* b = Self(self, __LINE__);
  if (!b || !MemoryBlockAccessible(b, offset, length, true)) return nullptr;
  return RawText(b->data + offset, length);
}

extern "C" void memorySetString(RuntimeObject* self, int32_t offset, int32_t length,
                                stringStorage* value) {
  MemoryBlockObject* b = Self(self, __LINE__);
  if (!b || !MemoryBlockAccessible(b, offset, length, false)) return;
  int32_t n = stringStorage::Length(value);
  // The field is filled exactly: a longer text is cut, and a shorter one is padded with zeros so
  // that no old bytes remain. Length 8 with a text of 5 gets 3 zeros.
  if (n > length) n = length;
  memcpy(b->data + offset, stringStorage::CString(value), (size_t)n);
  memset(b->data + offset + n, 0, (size_t)(length - n));
}

extern "C" stringStorage* MemoryBlockToStringOperator(RuntimeObject* self) {
  MemoryBlockObject* b = Self(self, __LINE__);
  if (!b || !b->data) return nullptr;
  // Converts the whole block, without stopping at a zero byte.
  return RawText(b->data, b->size);
}

extern "C" void MemoryBlockFromStringOperator(RuntimeObject* self, stringStorage* text) {
  MemoryBlockObject* b = Self(self, __LINE__);
  if (!b) return;
  int32_t n = stringStorage::Length(text);
  // An empty text needs no memory and leaves the block with null data and size 0.
  uint8_t* bytes = n > 0 ? (uint8_t*)OSalloclen(n, kMemFullReturnNull) : nullptr;
  // Allocation comes before any change, so when memory runs out the block keeps its old contents.
  if (n > 0 && !bytes) {
    RuntimeRaiseNewException(OutOfMemoryExceptionClassDefinition());
    return;
  }
  if (bytes) memcpy(bytes, stringStorage::CString(text), (size_t)n);
  // Memory behind a wrapped address is not the block's to free. The old size is needed here, so
  // this must come before the fields are overwritten.
  if (b->owned && b->size != 0 && b->data) OSfreelen(b->data, b->size);
  b->data = bytes;
  b->size = n;
  // The copy belongs to the block, even if it wrapped an address before. Its byte order is not
  // touched.
  b->owned = 1;
}
