// UTF-8 stepping, decoding and encoding.
#pragma once
#include <stdint.h>

// Writes the UTF-8 form of code (1 byte below 0x80, 2 below 0x800, 3 below
// 0x10000, 4 below 0x200000, nothing for negative values or 0x200000 and
// above), then a zero byte; returns the number of bytes before the zero.
// out must hold 5 bytes.
int32_t UTF8Encode(int32_t code, unsigned char* out);

// The code point of the sequence at p. Only for texts known to hold a whole
// sequence at p (it reads as many continuation bytes as the lead byte says);
// prefer the bounded forms below.
uint32_t UTF8Decode(const unsigned char* p);
uint32_t UTF8DecodeAndAdvance(const unsigned char** p);

// Bounded forms: never read at or past end. A truncated or invalid sequence
// (a continuation byte where a lead is expected, a lead whose continuation
// bytes are missing or wrong, a byte F8-FF) yields that one byte's value and
// a length of 1. *length receives the bytes consumed (1 to 4) when not null.
uint32_t UTF8Decode(const unsigned char* p, const unsigned char* end, int32_t* length = nullptr);
uint32_t UTF8DecodeAndAdvance(const unsigned char** p, const unsigned char* end);

// Moves p forward over n characters (one byte, then the continuation bytes
// that follow, while before end); stops at end.
void AdvanceUTF8(const unsigned char** p, const unsigned char* end, int32_t n);
// Moves p back over n characters; stops at start.
void BackupUTF8(const unsigned char** p, const unsigned char* start, int32_t n);
