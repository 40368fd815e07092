/*
 * Thin C-callable wrappers hand numbers to the math library, adding range tests where a plain call
 * would not do. The extremes first settle two fixed arguments, then fold an optional array into
 * the result.
 */
#include "builtins/math/NumericFunctions.h"

#include <math.h>

#include "builtins/math/ArrayArguments.h"

extern "C" int32_t BitwiseAnd(int32_t a, int32_t b) { return a & b; }
extern "C" int32_t BitwiseOr(int32_t a, int32_t b) { return a | b; }
extern "C" int32_t BitwiseXor(int32_t a, int32_t b) { return a ^ b; }

// Outside -1 .. 1 (NaN included) the answer is NaN, without a domain error.
extern "C" double RuntimeACos(double x) { return x >= -1 && x <= 1 ? acos(x) : NAN; }
extern "C" double RuntimeASin(double x) { return x >= -1 && x <= 1 ? asin(x) : NAN; }
// With a second argument of 1.0 the angle stays between -pi/2 and pi/2, as for a plain arctangent.
extern "C" double RuntimeATan(double x) { return atan2(x, 1.0); }
extern "C" double RuntimeATan2(double y, double x) { return atan2(y, x); }
extern "C" double RuntimeCos(double x) { return cos(x); }
extern "C" double RuntimeSin(double x) { return sin(x); }
extern "C" double RuntimeTan(double x) { return tan(x); }
extern "C" double RuntimeExp(double x) { return exp(x); }
extern "C" double RuntimeLog(double x) { return log(x); }
extern "C" double RuntimePow(double x, double y) { return pow(x, y); }
// Halves go away from zero: 2.5 gives 3 and -2.5 gives -3.
extern "C" double RuntimeRound(double x) { return round(x); }
extern "C" double RuntimeSqrt(double x) { return __builtin_sqrt(x); }
extern "C" double RuntimeCeil(double x) { return ceil(x); }
extern "C" double RuntimeFloor(double x) { return floor(x); }
extern "C" double RuntimeAbs(double x) { return x < 0 ? -x : x; }

extern "C" int32_t RuntimeSign(double x) {
  if (x > 0) return 1;
  return x == 0 ? 0 : -1;
}

extern "C" double RuntimeMax(double a, double b, RuntimeArray* moreValues) {
  double value = b < a ? a : b;
  // The lambda holds value by reference, so the largest so far carries over: 3, 5 and the array 4,
  // 9 go 5, 5, 9. A NaN element fails the comparison and is passed over.
  ForEachDoubleElement(moreValues, [&](double v) {
    if (v > value) value = v;
  });
  return value;
}

extern "C" double RuntimeMin(double a, double b, RuntimeArray* moreValues) {
  double value = a < b ? a : b;
  ForEachDoubleElement(moreValues, [&](double v) {
    if (v < value) value = v;
  });
  return value;
}
