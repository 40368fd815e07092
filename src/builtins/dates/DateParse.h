// Reading a date from free text: the C library's strptime with a fixed list
// of patterns (month/day/year with "/", "-" or ".", day and month name, month
// name and day, with or without the weekday), the first that matches a
// prefix of the text winning; what follows the match is ignored.
#pragma once
#include <time.h>

#include "support/strings/String.h"

// On a match fills *out as strptime does (tm_year counts from 1900; hour,
// minute and second are 0) and answers true; else leaves it alone. The
// text is in the system encoding.
bool ParseDateFields(const string& text, struct tm* out);
