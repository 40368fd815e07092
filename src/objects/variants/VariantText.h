// The texts of variant values and the numbers read from texts. The number
// text itself (Str, Format, Val) belongs to the built-in functions and
// reaches the object model through its TextServices; while those are not
// installed (the object model's own tests) a plain C-library default stands
// in.
#pragma once
#include <stdint.h>

#include "support/strings/String.h"

// The text of a Double: the exponent form with 17 significant digits,
// tidied (1 gives "1.0", 1234.5 gives "1.2345e+3").
string VariantDoubleText(double value);
// Tidies an exponent-form number text: drops an exponent that says zero
// and the trailing zeros of the mantissa, keeping one digit after the point.
string TidyExponentText(const string& text);
// The whole-number digits of an unsigned value (Format with "-#").
string VariantUnsignedText(uint32_t value);
// "&h" and six hexadecimal digits for a colour ("&h0000FF").
string VariantColorText(uint32_t color);
// The number a text starts with, as Val reads it.
double VariantTextValue(stringStorage* text);
// The comparison of the string operators: below, equal or above 0.
int32_t VariantTextCompare(stringStorage* a, stringStorage* b);
