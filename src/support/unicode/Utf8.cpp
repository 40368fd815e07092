// UTF-8 stepping, decoding and encoding.
#include "support/unicode/Utf8.h"

namespace {

inline bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// The number of bytes a lead byte announces: 1 for ASCII, 2, 3 or 4 for
// 110xxxxx, 1110xxxx and 11110xxx; 0 for a byte that cannot start a
// sequence (a continuation byte, F8 to FF).
inline int32_t SequenceLength(unsigned char c) {
  if (c < 0x80) return 1;
  if ((c & 0xE0) == 0xC0) return 2;
  if ((c & 0xF0) == 0xE0) return 3;
  if ((c & 0xF8) == 0xF0) return 4;
  return 0;
}

// Decodes the sequence at p, reading at most `available` bytes. A sequence
// that is invalid or does not fit gives the lead byte's value and length 1.
uint32_t DecodeBounded(const unsigned char* p, int64_t available, int32_t* length) {
  unsigned char c = p[0];
  int32_t n = SequenceLength(c);
  if (n == 1 || n == 0 || n > available) {
    *length = 1;
    return c;
  }
  for (int32_t i = 1; i < n; i++) {
    if (!IsContinuation(p[i])) {
      *length = 1;
      return c;
    }
  }
  uint32_t code;
  switch (n) {
    case 2:
      code = ((uint32_t)(c & 0x1F) << 6) | (p[1] & 0x3F);
      break;
    case 3:
      code = ((uint32_t)(c & 0x0F) << 12) | ((uint32_t)(p[1] & 0x3F) << 6) | (p[2] & 0x3F);
      break;
    default:
      code = ((uint32_t)(c & 0x07) << 18) | ((uint32_t)(p[1] & 0x3F) << 12) |
             ((uint32_t)(p[2] & 0x3F) << 6) | (p[3] & 0x3F);
      break;
  }
  *length = n;
  return code;
}

// The unbounded forms read continuation bytes one by one and stop at the
// first byte that is not one (the terminating zero of a text included), so
// they never read past the end of a zero-terminated text.
uint32_t DecodeUnbounded(const unsigned char* p, int32_t* length) {
  int32_t n = SequenceLength(p[0]);
  int32_t available = 1;
  while (available < n && IsContinuation(p[available])) available++;
  return DecodeBounded(p, available, length);
}

}  // namespace

int32_t UTF8Encode(int32_t code, unsigned char* out) {
  int32_t n;
  if (code < 0 || code >= 0x200000) {
    n = 0;
  } else if (code < 0x80) {
    out[0] = (unsigned char)code;
    n = 1;
  } else if (code < 0x800) {
    out[0] = (unsigned char)(0xC0 | (code >> 6));
    out[1] = (unsigned char)(0x80 | (code & 0x3F));
    n = 2;
  } else if (code < 0x10000) {
    out[0] = (unsigned char)(0xE0 | (code >> 12));
    out[1] = (unsigned char)(0x80 | ((code >> 6) & 0x3F));
    out[2] = (unsigned char)(0x80 | (code & 0x3F));
    n = 3;
  } else {
    out[0] = (unsigned char)(0xF0 | (code >> 18));
    out[1] = (unsigned char)(0x80 | ((code >> 12) & 0x3F));
    out[2] = (unsigned char)(0x80 | ((code >> 6) & 0x3F));
    out[3] = (unsigned char)(0x80 | (code & 0x3F));
    n = 4;
  }
  out[n] = 0;
  return n;
}

uint32_t UTF8Decode(const unsigned char* p) {
  int32_t length;
  return DecodeUnbounded(p, &length);
}

uint32_t UTF8DecodeAndAdvance(const unsigned char** p) {
  int32_t length;
  uint32_t code = DecodeUnbounded(*p, &length);
  *p += length;
  return code;
}

uint32_t UTF8Decode(const unsigned char* p, const unsigned char* end, int32_t* length) {
  int32_t n = 0;
  uint32_t code = 0;
  if (p < end) code = DecodeBounded(p, end - p, &n);
  if (length) *length = n;
  return code;
}

uint32_t UTF8DecodeAndAdvance(const unsigned char** p, const unsigned char* end) {
  int32_t n;
  uint32_t code = UTF8Decode(*p, end, &n);
  *p += n;
  return code;
}

void AdvanceUTF8(const unsigned char** p, const unsigned char* end, int32_t n) {
  const unsigned char* q = *p;
  for (int32_t i = 0; i < n && q < end; i++) {
    q++;
    while (q < end && IsContinuation(*q)) q++;
  }
  *p = q;
}


void BackupUTF8(const unsigned char** p, const unsigned char* start, int32_t n) {
  const unsigned char* q = *p;
  for (int32_t i = 0; i < n && q > start; i++) {
    q--;
    while (q > start && IsContinuation(*q)) q--;
  }
  *p = q;
}

