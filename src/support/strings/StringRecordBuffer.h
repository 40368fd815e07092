// Text records made for callers that hand them on at once: around a buffer
// that was filled elsewhere (a received chunk), so that the bytes become a
// string without being copied, or holding a copy of some bytes.
#pragma once
#include <stdint.h>

#include <string.h>

#include "support/memory/MemoryPools.h"
#include "support/strings/StringRecord.h"
#include "support/strings/TextEncoding.h"

// A new record (one reference, tag kEncodingUnknown) that takes over
// buffer: a block of bufferSize bytes from OSalloclen, holding length (at
// least 1) text bytes from byte 1 on and room for two more behind them. The
// length byte and the ending zeros are written here; the block is freed
// with the record. Null (and the block freed) when length does not fit.
stringStorage* NewStringRecordOwning(unsigned char* buffer, int32_t bufferSize, int32_t length);

// Lays out a new record (one reference, tag kEncodingUnknown) of n text
// bytes (n >= 1, not yet filled) in block, which holds the record, then its
// buffer of n + 2 + extra bytes: the length byte, the text and the ending
// zeros (the second and further ones zeroed here, the first one too).
inline stringStorage* LayOutStringRecord(void* block, int32_t n, int32_t extra) {
  stringStorage* s = (stringStorage*)block;
  unsigned char* buffer = (unsigned char*)(s + 1);
  s->mRefCount = 1;
  s->mBuffer = buffer;
  s->mAllocatedSize = n + 2 + extra;
  s->mLength = n;
  s->mEncoding = kEncodingUnknown;
  buffer[0] = (unsigned char)(n < 256 ? n : 255);
  // Most texts need one ending zero: no call for it.
  buffer[n + 1] = 0;
  if (extra) memset(buffer + n + 2, 0, (size_t)extra);
  return s;
}

// NewStringRecordCopying's path through OSalloclen.
stringStorage* NewStringRecordCopyingAllocated(const void* bytes, int32_t n, uint32_t encoding);

// A new record (one reference, the caller's) holding a copy of n bytes,
// tagged encoding, as string(bytes, n, encoding) holds them; null for no
// bytes, n < 1 or no memory. A text returned to compiled code goes to it
// without a string's reference added and taken back. Inline, so that a
// short text (a line read, a field split) taken from a pool costs no call
// but the copy.
inline stringStorage* NewStringRecordCopying(const void* bytes, int32_t n, uint32_t encoding) {
  if (bytes && n >= 1 && n <= memory_pools::kLargestPooled) {
    int32_t extra = IsUTF16FamilyEncoding(encoding) ? 1 : 0;
    if (void* block = TakePooledBlock((int32_t)sizeof(stringStorage) + n + 2 + extra)) {
      stringStorage* s = LayOutStringRecord(block, n, extra);
      memcpy(s->mBuffer + 1, bytes, (size_t)n);
      s->mEncoding = encoding;
      return s;
    }
  }
  return NewStringRecordCopyingAllocated(bytes, n, encoding);
}
