// Text routines of the built-in functions that the object model needs (the
// text and number forms of variants, the order of String arrays). They live
// in a higher layer, which fills this table at start-up; until then every
// entry is null.
#pragma once
#include <stdint.h>

#include "support/strings/String.h"

struct TextServices {
  // Number text: mode -1 automatic, 0 exponent, 1 fixed; digits.
  string (*formatNumber)(double value, int32_t mode, int32_t digits);
  // The dialect's Format.
  string (*formatSpecApply)(double value, const string& spec);
  // The dialect's Val.
  double (*stringVal)(stringStorage* text);
  // The comparison of the string operators: -1, 0 or 1, case-blind.
  int32_t (*stringCompare)(stringStorage* a, stringStorage* b);
  // IsNumeric of a variant.
  bool (*isNumeric)(void* variant);
};

// Installs the routines (copied); null clears them.
void SetTextServices(const TextServices* services);
const TextServices& GetTextServices();
