// How the engine's conditions read text values: LIKE patterns and the
// upper and lower functions. Stored text carries no encoding tag; a value
// that is valid UTF-8 (the encoding statements are read in, and the one
// the dialect's strings default to) is read by characters, any other by
// bytes. The engine's filter and the front end's evaluation over joined
// rows both use these, so that both keep the same rows.
#pragma once
#include <stdint.h>

#include <string>

// SQL LIKE: "_" one character, "%" any run of characters (never part of
// one), anything else itself, byte for byte (so with case).
bool LikeMatch(const char* text, int32_t textLength, const char* pattern, int32_t patternLength);

// The value with the condition's function applied (kSqlUpper, kSqlLower;
// any other leaves it as it is): a UTF-8 value by the Unicode case
// mapping, any other byte by byte.
std::string TextWithFunction(const std::string& value, int32_t function);
