// Text records made for callers that hand them on at once: around a buffer
// that was filled elsewhere (a received chunk), so that the bytes become a
// string without being copied, or holding a copy of some bytes.
#pragma once
#include <stdint.h>

#include "support/strings/StringRecord.h"

// A new record (one reference, tag kEncodingUnknown) that takes over
// buffer: a block of bufferSize bytes from OSalloclen, holding length (at
// least 1) text bytes from byte 1 on and room for two more behind them. The
// length byte and the ending zeros are written here; the block is freed
// with the record. Null (and the block freed) when length does not fit.
stringStorage* NewStringRecordOwning(unsigned char* buffer, int32_t bufferSize, int32_t length);

// A new record (one reference, the caller's) holding a copy of n bytes,
// tagged encoding, as string(bytes, n, encoding) holds them; null for no
// bytes, n < 1 or no memory. A text returned to compiled code goes to it
// without a string's reference added and taken back.
stringStorage* NewStringRecordCopying(const void* bytes, int32_t n, uint32_t encoding);
