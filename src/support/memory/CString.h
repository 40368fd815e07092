// C-string and byte routines with the `u` prefix. They work on
// bytes and never look at text encodings. The routines that return a
// `string` (ultoa, udtoa, ultohexa, FourCharCodeToString, ...) live with the
// string routines, not here.
#pragma once
#include <stddef.h>
#include <stdint.h>

// The MacRoman upper-case table: the identity except for a-z and the
// accented MacRoman lower-case letters.
extern const unsigned char gUpperCaseTable[256];

// Upper-cases one byte through the table.
inline unsigned char utoupper(unsigned char c) { return gUpperCaseTable[c]; }

// Bytes before the terminating zero; a null s is reported and gives 0.
int32_t ustrlen(const char* s);
// Copies s with its terminator into d.
void ustrcpy(char* d, const char* s);
// Appends s at the end of the C string *d (no allocation, no bound: the
// caller's block must hold the result).
void ustrcat(char** d, const char* s);
// A copy of s in a block from OSalloc (length + 1); free it with OSfree.
char* OSstrdup(const char* s);
// Copies a Pascal string (length byte and that many bytes).
void pstrcpy(unsigned char* d, const unsigned char* s);

// Case-blind comparisons through the upper-case table, bytes compared as
// unsigned values: -1, 0 or 1. Null and null: 0; null a: -1; null b: 1.
int32_t ustrcmpi(const char* a, const char* b);
// Over lengths: the first differing byte decides; a prefix is smaller.
int32_t ustrcmpi(const char* a, int32_t alen, const char* b, int32_t blen);
// The same without case folding.
int32_t ustrcmp(const char* a, const char* b);
int32_t ustrcmp(const char* a, int32_t alen, const char* b, int32_t blen);

// Fill; n <= 0 does nothing.
void umemzero(void* p, int32_t n);
void umemset(void* p, int32_t c, int32_t n);
// Overlapping-safe move; n < 1 does nothing.
void umemcpy(void* d, const void* s, int32_t n);
// Copies through a temporary block from OSalloclen.
void umemmove(void* d, const void* s, int32_t n);
// Index of the first occurrence of pattern in text, -1 when none.
int32_t umemcmp(const void* text, const void* pattern, int32_t patternLength,
                int32_t textLength);

// Skips blanks (0x20), an optional sign, then decimal digits; no overflow
// check.
int32_t uatol(const char* s);
// The same within length bytes; 0 when the text ends before a digit.
int32_t uatol(const char* s, int32_t length);
// strtod.
double uatod(const char* s);

// p[0] + 256 * p[1].
int32_t ReadShortAsBits(const unsigned char* p);
// Big-endian 32-bit value at p.
int32_t ReadLongAsBits(const unsigned char* p);

// Writes each byte of s followed by a zero byte into d, the terminator
// included (so d holds 2 * (ustrlen(s) + 1) bytes).
void ANSICharToWideChar(const char* s, char* d);
// Counts 32-bit units in steps of two; the index of the first zero unit met
// at an even index.
int32_t uwstrlen(const void* s);
