/*
 * Combines, shifts and complements 32-bit Integers. And, or and exclusive or start from the two
 * fixed values and fold in the array elements one by one. Both shifts rely on ShiftMask for their
 * range checks and for a mask of the high bits to leave alone; when it answers false they return
 * 0.
 */
#include "builtins/math/Bitwise.h"

#include <stdio.h>

#include "builtins/math/ArrayArguments.h"
#include "objects/exceptions/ExceptionClasses.h"
#include "objects/exceptions/ExceptionRaise.h"

namespace {

// The shift of the low numBits bits, or nothing (0 answered) when numBits
// is 0, too large (raised) or the shift reaches past the bits.
bool ShiftMask(uint32_t numBits, uint32_t shift, uint32_t* mask) {
  if (numBits == 0) return false;
  // A negative count arrives here as a huge unsigned number, so it raises too.
  if (numBits > 32) {
    char message[80];
    snprintf(message, sizeof message, "Specifying %u as the number of bits is not supported",
             numBits);
    RuntimeRaiseExceptionWithMessage(UnsupportedFormatExceptionClassDefinition(), string(message),
                                     0);
    return false;
  }
  // Negative shifts are huge as unsigned and stop here. What passes is at most 31, which keeps the
  // callers' shifts defined; a count of 32 needs its own mask below because shifting by 32 is
  // undefined.
  if (shift > numBits - 1) return false;
  *mask = numBits == 32 ? 0 : ~0u << numBits;
  return true;
}

}  // namespace

extern "C" int32_t RuntimeBitwiseAnd(int32_t value1, int32_t value2, RuntimeArray* moreValues) {
  int32_t result = value1 & value2;
  ForEachIntegerElement(moreValues, [&](int32_t v) { result &= v; });
  return result;
}

extern "C" int32_t RuntimeBitwiseOr(int32_t value1, int32_t value2, RuntimeArray* moreValues) {
  int32_t result = value1 | value2;
  ForEachIntegerElement(moreValues, [&](int32_t v) { result |= v; });
  return result;
}

extern "C" int32_t RuntimeBitwiseXor(int32_t value1, int32_t value2, RuntimeArray* moreValues) {
  int32_t result = value1 ^ value2;
  ForEachIntegerElement(moreValues, [&](int32_t v) { result ^= v; });
  return result;
}

extern "C" int32_t RuntimeBitwiseShiftLeft(int32_t value, int32_t shift, int32_t numBits) {
  uint32_t mask, v = (uint32_t)value;
  if (!ShiftMask((uint32_t)numBits, (uint32_t)shift, &mask)) return 0;
  // Value 0x1F3, shift 4, numBits 8: 0x100 is kept, 0xF3 becomes 0xF30 and is cut to 0x30, giving
  // 0x130.
  return (int32_t)((v & mask) | (~mask & ((v & ~mask) << shift)));
}

extern "C" int32_t RuntimeBitwiseShiftRight(int32_t value, int32_t shift, int32_t numBits) {
  uint32_t mask, v = (uint32_t)value;
  if (!ShiftMask((uint32_t)numBits, (uint32_t)shift, &mask)) return 0;
  // The shift is unsigned, so zeros come in from the left: -1 shifted by 28 in 32 bits gives 15.
  return (int32_t)((v & mask) | (~mask & ((v & ~mask) >> shift)));
}

extern "C" int32_t RuntimeOnesCompliment(int32_t value) { return ~value; }
