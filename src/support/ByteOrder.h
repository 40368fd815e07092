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
