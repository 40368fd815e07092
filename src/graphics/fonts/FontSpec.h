// The font value in which controls, list cells, menus and drawing ports
// carry a text font: a name (empty: the default font), three style flags
// and a size in points.
#pragma once
#include <stdint.h>

#include "support/strings/String.h"

struct FontSpec {
  string name;
  uint8_t bold = 0;
  uint8_t italic = 0;
  uint8_t underline = 0;
  uint8_t spare = 0;
  uint16_t size = 12;
};

// Style bits where a font value meets a drawing port.
enum { kFontStyleBold = 1, kFontStyleItalic = 2, kFontStyleUnderline = 4 };

// Empty name, no style, size 12.
void FontSpecConstruct(FontSpec* spec);
void FontSpecInit(FontSpec* spec);
// Copies the source unless name (case counted), size and flags are all
// equal already; true when anything changed.
bool FontSpecAssign(FontSpec* target, const FontSpec* source);
int32_t FontSpecGetStyleBits(const FontSpec* spec);
// Sets each flag whose bit is set; the others keep their value.
void FontSpecSetStyleBits(FontSpec* spec, int32_t bits);
