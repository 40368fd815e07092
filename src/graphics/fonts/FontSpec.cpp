/*
 * Resets, compares and copies font values, and converts their style flags to and from a bit mask.
 */
#include "graphics/fonts/FontSpec.h"

void FontSpecConstruct(FontSpec* spec) { FontSpecInit(spec); }

void FontSpecInit(FontSpec* spec) {
  spec->name = string();
  spec->bold = spec->italic = spec->underline = spec->spare = 0;
  spec->size = 12;
}

// The spare byte is neither compared nor copied. The result lets a caller skip work when the font
// stays the same.
bool FontSpecAssign(FontSpec* target, const FontSpec* source) {
  if (target->name.CompareWithCase(source->name) == 0 && target->size == source->size &&
      target->bold == source->bold && target->italic == source->italic &&
      target->underline == source->underline)
    return false;
  target->name = source->name;
  target->size = source->size;
  target->bold = source->bold;
  target->italic = source->italic;
  target->underline = source->underline;
  return true;
}

// Bold and underline together give 1 | 4 = 5.
int32_t FontSpecGetStyleBits(const FontSpec* spec) {
  return (spec->bold ? kFontStyleBold : 0) | (spec->italic ? kFontStyleItalic : 0) |
         (spec->underline ? kFontStyleUnderline : 0);
}

// Bits are only added: passing 2 to a bold font leaves it bold and italic, and 0 changes nothing.
void FontSpecSetStyleBits(FontSpec* spec, int32_t bits) {
  if (bits & kFontStyleBold) spec->bold = 1;
  if (bits & kFontStyleItalic) spec->italic = 1;
  if (bits & kFontStyleUnderline) spec->underline = 1;
}
