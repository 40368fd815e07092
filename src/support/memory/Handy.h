// Small routines shared by several subsystems.
#pragma once
#include <stdint.h>

// The number of decimal digits of the integer part of |d|; 0 below 1.
int32_t IntegerDigitCount(double d);

struct WordPair {
  int32_t first;
  int32_t second;
};
void SwapPairs(WordPair* a, WordPair* b);
