// The text expander of the Date class's text forms: a strftime-like
// pattern over the calendar fields of a broken-down time record (tm_year
// holds the full year), with fixed English day and month names whatever the
// locale. Weekday, day of year and week numbers come from the calendar, not
// from the record's derived fields.
#pragma once
#include <stddef.h>
#include <stdint.h>
#include <time.h>

// Expands pattern into buffer (at most size bytes, zero-terminated when
// size allows). Answers the length of the expansion (at most 1023 bytes),
// or 0 when it does not fit into size bytes with its terminating zero; the
// buffer then holds as much as fits.
int32_t TimeSprintf(char* buffer, size_t size, const char* pattern, const struct tm* fields);
