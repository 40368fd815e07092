#include "support/memory/Handy.h"

#include <math.h>

int32_t IntegerDigitCount(double d) {
  d = fabs(d);
  if (!(d >= 1)) return 0;  // also NaN
  if (isinf(d)) return 309;  // beyond the largest double
  int32_t digits = 0;
  for (double whole = floor(d); whole >= 1; whole = floor(whole / 10)) ++digits;
  return digits;
}

void SwapPairs(WordPair* a, WordPair* b) {
  WordPair t = *a;
  *a = *b;
  *b = t;
}
