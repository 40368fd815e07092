// The dialect's numeric global functions: trigonometry, exponentials,
// rounding, sign and extremes, and the three global bit functions. Numbers
// are doubles unless said otherwise.
#pragma once
#include <stdint.h>

#include "objects/core/RuntimeArray.h"

extern "C" {
int32_t BitwiseAnd(int32_t a, int32_t b);
int32_t BitwiseOr(int32_t a, int32_t b);
int32_t BitwiseXor(int32_t a, int32_t b);
double RuntimeACos(double x);
double RuntimeASin(double x);
double RuntimeATan(double x);
double RuntimeATan2(double y, double x);
double RuntimeCos(double x);
double RuntimeSin(double x);
double RuntimeTan(double x);
double RuntimeExp(double x);
double RuntimeLog(double x);
double RuntimePow(double x, double y);
double RuntimeRound(double x);
double RuntimeSqrt(double x);
double RuntimeCeil(double x);
double RuntimeFloor(double x);
double RuntimeAbs(double x);
int32_t RuntimeSign(double x);
// moreValues: an optional array of further doubles (nil when not given).
double RuntimeMax(double a, double b, RuntimeArray* moreValues);
double RuntimeMin(double a, double b, RuntimeArray* moreValues);
}
