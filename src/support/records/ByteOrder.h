// Byte-order routines. The host is little-endian; "n" routines
// load and store big-endian (network) values through a pointer.
#pragma once
#include <stdint.h>

// Reverses n bytes in place.
void swapBytes(void* bytes, int32_t n);

// The 4 bytes of v reversed.
uint32_t uhtonl(uint32_t v);
uint32_t SwapEndianLong(uint32_t v);
// The 2 bytes of v reversed, sign-extended.
int16_t uhtons(uint16_t v);
int16_t SwapEndianShort(uint16_t v);
// The 8 bytes of d reversed.
double SwapEndianDouble(double d);
double uhtond(double d);

// Store v at p in big-endian order.
void nstoreshort(void* p, int16_t v);
void nstorelong(void* p, int32_t v);
// Load a big-endian value from p (the short sign-extended).
int16_t nloadshort(const void* p);
int32_t nloadlong(const void* p);
// The same, stored through the first argument.
void nloadshort(int16_t* out, const void* p);
void nloadlong(int32_t* out, const void* p);

// destination[i] = source[n - 1 - i].
void nstorebytes(void* destination, const void* source, int32_t n);

// Stores the 8 bytes of d at p unchanged.
void hstoredouble8(void* p, double d);
// Loads 8 bytes from p and answers them reversed, as a double.
double hloaddouble8(const void* p);

// Little-endian values at any alignment (the application image, resource
// and option records, code sites): the one place that reads and writes them.
inline uint32_t LoadLittle32(const void* p) {
  const uint8_t* b = static_cast<const uint8_t*>(p);
  return (uint32_t)b[0] | (uint32_t)b[1] << 8 | (uint32_t)b[2] << 16 | (uint32_t)b[3] << 24;
}
inline uint16_t LoadLittle16(const void* p) {
  const uint8_t* b = static_cast<const uint8_t*>(p);
  return (uint16_t)(b[0] | b[1] << 8);
}
inline void StoreLittle32(void* p, uint32_t v) {
  uint8_t* b = static_cast<uint8_t*>(p);
  for (int i = 0; i < 4; ++i) b[i] = (uint8_t)(v >> (8 * i));
}
inline void StoreLittle16(void* p, uint16_t v) {
  uint8_t* b = static_cast<uint8_t*>(p);
  b[0] = (uint8_t)v;
  b[1] = (uint8_t)(v >> 8);
}
