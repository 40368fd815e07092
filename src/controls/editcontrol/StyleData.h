// The style data of a styled text (the EditField's TextStyleData, read back
// by SetTextAndStyle): one record per character, in order, each
//
//   a flag byte      1 bold, 2 italic, 4 underline, 8 a font record
//                    follows, 16 a colour record follows;
//   a font record    a length byte and the name's bytes (UTF-8), only where
//                    the font differs (without case) from the one before,
//                    which starts as "System";
//   a colour record  red, green, blue (a byte each), only where the colour
//                    is not black;
//   a size byte      the text size in points.
//
// Names longer than a length byte can say are cut (at a character's
// border) to 255 bytes. A reader checks every field against the bytes left
// and stops before the first record that is not whole: what comes from a
// file or a program is never read past its end.
#pragma once
#include <stdint.h>

#include <string>
#include <vector>

#include "support/strings/String.h"

// The style of one character.
struct CharStyle {
  bool bold = false;
  bool italic = false;
  bool underline = false;
  string font;          // the dialect's name ("System" for the system font)
  int32_t size = 0;     // points
  uint32_t colour = 0;  // 0x00RRGGBB
};

class StyleDataWriter {
 public:
  // Appends the record of the next character.
  void Add(const CharStyle& style);
  const std::string& Bytes() const { return mBytes; }

 private:
  std::string mBytes;
  string mPreviousFont = string("System");
};

// A style over the characters [start, end), as a reader applies it.
struct StyleSpan {
  enum Kind { kBold, kItalic, kUnderline, kFont, kSize, kColour };
  Kind kind;
  int32_t start;
  int32_t end;
  uint32_t value = 0;  // size or colour
  string font;
};

// Reads the records of characters 0 .. characters - 1 while whole records
// remain, and appends the spans they make (none empty, each within
// [0, characters)). Returns the number of records read.
int32_t DecodeStyleData(const uint8_t* data, int32_t length, int32_t characters,
                        std::vector<StyleSpan>* spans);
