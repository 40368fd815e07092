// Number text: the automatic text of Str and of variants, the Format
// function, the locale's separators and the number readers of Val and CDbl.
#pragma once
#include <stdint.h>

#include "support/strings/String.h"

// The four separators, each in UTF-8; any output may be null. Thousands
// separator and decimal point come from the C library's locale ("," and "."
// when it gives none); the date separator is "/" and the time separator ":".
void GetLocaleSeparators(string* thousands, string* decimal, string* date, string* time);

// The value printed by the C library with digits decimals (mode 1, fixed)
// or digits significant digits in exponent form (mode 0), "." as decimal
// point, "e+5" for "e+05", "NaN" for every NaN, no "-" on a zero. ASCII.
string FormatNumberText(double value, int32_t mode, int32_t digits);
// The automatic number text: mode -1 picks the fixed form for magnitudes
// from 0.00001 to 1000000 (and 0), else the exponent form; in the fixed form
// digits counts significant digits and trailing zeros are dropped.
string FormatNumber(double value, int32_t mode, int32_t digits);
// The section of a format text that applies to a value of the
// sign (-1, 0 or 1).
string FormatSectionSelect(const string& spec, int32_t sign);
// The dialect's Format.
string FormatSpecApply(double value, const string& spec);
// Str's text with its "." replaced by the locale's decimal point.
string StringStrLocale(double value);

// The number that a text starts with (Val). notNumber, when given, is set
// when the whole text is not a number as the dialect writes them.
double ValCore(const string& text, bool* notNumber = nullptr);
// Whether a text is a number for IsNumeric.
bool TextIsNumeric(const string& text);

extern "C" {
stringStorage* StringStr(double value);
stringStorage* StringFormat(double value, stringStorage* spec);
double StringVal(stringStorage* text);
double runCDbl(stringStorage* text);
stringStorage* runCStr(void* variant);
stringStorage* StringChr(int32_t code);
stringStorage* StringDBCSChr(int32_t code);

stringStorage* RuntimeBin(int32_t value);
stringStorage* RuntimeHex(int32_t value);
stringStorage* RuntimeOct(int32_t value);
bool RuntimeIsNumeric(void* variant);
int32_t RuntimeTypeOfNumeric(stringStorage* text);
int32_t RuntimeTicks();
double RuntimeMicroseconds();
// The check that compiled code runs at loop back-edges: at most once per
// tick it serves the due background tasks and refreshes the user-cancelled
// flag. Answers the tick count.
int32_t RuntimeBackgroundTask();
}
