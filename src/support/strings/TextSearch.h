// Boyer-Moore text search. Not re-entrant: the skip table is
// one process-wide array.
#pragma once
#include <stdint.h>

// Offset of the first occurrence of pattern in text, or textLength when
// there is none; an empty pattern gives 0.
int32_t TextFindBoyerMoore(const void* pattern, int32_t patternLength, const void* text,
                           int32_t textLength);
