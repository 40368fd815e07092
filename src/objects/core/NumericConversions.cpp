// Conversions between 32-bit integers and doubles for compiled code. The C
// casts truncate whatever the current rounding mode and restore it, and the
// range checks give what the processor's own conversion gives for values
// that do not fit, without relying on undefined behaviour.
#include <stdint.h>

#include "objects/core/RuntimeObject.h"

extern "C" double RuntimeUIntToFloat(uint32_t v) { return (double)(uint64_t)v; }

extern "C" double RuntimeIntToFloat(int32_t v) { return (double)v; }

extern "C" uint32_t RuntimeFloatToUInt(double v) {
  // Through a signed 64-bit integer, of which the low word is kept, so that
  // negative values wrap (-1.5 gives 0xFFFFFFFF).
  if (!(v > -9223372036854775808.0 - 1.0 && v < 9223372036854775808.0)) return 0;
  return (uint32_t)(uint64_t)(int64_t)v;
}

extern "C" int32_t RuntimeFloatToInt(double v) {
  if (!(v > -2147483649.0 && v < 2147483648.0)) return INT32_MIN;
  return (int32_t)v;
}
