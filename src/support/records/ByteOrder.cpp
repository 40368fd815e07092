// Byte-order routines.
#include "support/records/ByteOrder.h"

#include <string.h>

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "the host is little-endian");

// Swaps from both ends towards the middle: an odd n leaves its middle byte in place, and n of 1 or
// less changes nothing.
void swapBytes(void* bytes, int32_t n) {
  unsigned char* b = (unsigned char*)bytes;
  for (int32_t i = 0, j = n - 1; i < j; ++i, --j) {
    unsigned char t = b[i];
    b[i] = b[j];
    b[j] = t;
  }
}

uint32_t uhtonl(uint32_t v) { return __builtin_bswap32(v); }
uint32_t SwapEndianLong(uint32_t v) { return __builtin_bswap32(v); }
// The cast makes the swapped top bit the sign: 0x0080 becomes 0x8000, answered as -32768.
int16_t uhtons(uint16_t v) { return (int16_t)__builtin_bswap16(v); }
int16_t SwapEndianShort(uint16_t v) { return (int16_t)__builtin_bswap16(v); }

// The swap is done on an integer copy; memcpy moves the bits across without converting the value
// or breaking the aliasing rules.
double SwapEndianDouble(double d) {
  uint64_t u;
  memcpy(&u, &d, 8);
  u = __builtin_bswap64(u);
  memcpy(&d, &u, 8);
  return d;
}
double uhtond(double d) { return SwapEndianDouble(d); }

void nstoreshort(void* p, int16_t v) {
  unsigned char* b = (unsigned char*)p;
  b[0] = (unsigned char)((uint16_t)v >> 8);
  b[1] = (unsigned char)v;
}

void nstorelong(void* p, int32_t v) {
  unsigned char* b = (unsigned char*)p;
  uint32_t u = (uint32_t)v;
  b[0] = (unsigned char)(u >> 24);
  b[1] = (unsigned char)(u >> 16);
  b[2] = (unsigned char)(u >> 8);
  b[3] = (unsigned char)u;
}

// Bytes FF FE combine to 0xFFFE, which the last cast turns into -2. Reading single bytes lets p
// have any alignment.
int16_t nloadshort(const void* p) {
  const unsigned char* b = (const unsigned char*)p;
  return (int16_t)(uint16_t)((b[0] << 8) | b[1]);
}

int32_t nloadlong(const void* p) {
  const unsigned char* b = (const unsigned char*)p;
  // Each byte is widened to unsigned before its shift; as a plain int, a first byte of 0x80 or
  // more would be shifted into the sign bit.
  return (int32_t)(((uint32_t)b[0] << 24) | ((uint32_t)b[1] << 16) | ((uint32_t)b[2] << 8) |
                   (uint32_t)b[3]);
}

void nloadshort(int16_t* out, const void* p) { *out = nloadshort(p); }
void nloadlong(int32_t* out, const void* p) { *out = nloadlong(p); }

// The two ranges must not overlap: in place with n = 4, d[0] would overwrite s[0] before d[3]
// reads it. swapBytes reverses in place.
void nstorebytes(void* destination, const void* source, int32_t n) {
  unsigned char* d = (unsigned char*)destination;
  const unsigned char* s = (const unsigned char*)source;
  for (int32_t i = 0; i < n; ++i) d[i] = s[n - 1 - i];
}

void hstoredouble8(void* p, double d) { memcpy(p, &d, 8); }

double hloaddouble8(const void* p) {
  unsigned char b[8];
  const unsigned char* s = (const unsigned char*)p;
  for (int i = 0; i < 8; ++i) b[i] = s[7 - i];
  double d;
  memcpy(&d, b, 8);
  return d;
}
