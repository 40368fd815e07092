// Column width expressions: texts that say how wide a list box column is
// (or may become): a number of pixels ("80"), a percentage of the list's
// width ("25%"), or, for the width alone, a share of what the other columns
// leave ("*" and "" weigh 1, "2*" weighs 2, "0.5*" a half). The last byte
// decides the kind; the number is read as the dialect's Val reads it, and a
// negative one counts as 0.
#pragma once
#include <stdint.h>

#include "support/strings/String.h"

enum WidthExpressionKindCode {
  kWidthPixels = 0,
  kWidthPercent = 1,
  kWidthAsterisk = 2,
  // Ends in another byte: UnsupportedFormatException was raised ("Unrecognized
  // expression '...'").
  kWidthInvalid = 3,
};

// The kind, and the number (the weight of an asterisk expression).
int32_t ParseWidthExpression(const string& expression, double* value);
// The kind alone (the same exception for an invalid one).
int32_t WidthExpressionKind(const string& expression);
// The pixels of one expression: remaining is what the columns before left
// of total and goes down by the result; an asterisk expression gives 0 and
// adds its weight to asteriskSum; an invalid one gives the columns left an
// equal part of what remains.
int32_t ResolveWidthExpression(const string& expression, int32_t* remaining, int32_t total,
                               int32_t columnsLeft, double* asteriskSum);
// Pixels from a computed number: truncated toward zero and kept within the
// 16-bit coordinates of panes (no number is too large or not a number).
int32_t WidthPixels(double value);
