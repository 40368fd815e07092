// Fitting text into a width: FitCount and DrawStringCondensed. Both
// measure through the port's own StringWidth, so they work on any port.
#include <glib.h>
#include <math.h>

#include <string>

#include "builtins/text/CharClassTables.h"
#include "graphics/port/Graphics.h"

namespace {

struct SearchSteps {
  int32_t step;
  double factor;
};

// Galloping steps and the average width of a character in units of "a",
// by encoding (an absent text counts as ASCII).
SearchSteps StepsFor(uint32_t encoding) {
  if (encoding == kEncodingASCII) return {1, 1.0};
  if (encoding == kEncodingUTF8) return {6, 1.1};
  if (encoding == kEncodingUTF16) return {2, 2.0};
  return {2, 1.8};
}

// Moves a byte count back onto a character boundary.
int32_t ToBoundary(const string& text, int32_t n) {
  const unsigned char* bytes = (const unsigned char*)text.CString();
  int32_t length = text.Length();
  uint32_t encoding = text.Encoding();
  if (encoding == kEncodingUTF8) {
    while (n > 0 && n < length && (bytes[n] & 0xC0) == 0x80) --n;
  } else if (encoding == kEncodingUTF16) {
    n &= ~1;
  } else if (encoding != kEncodingASCII && encoding != kEncodingMacRoman) {
    if (n > 0 && n <= length && IsDBCSLeadByte(bytes[n - 1])) --n;
  }
  return n;
}

// Moves a byte count forward onto a character boundary.
int32_t ToNextBoundary(const string& text, int32_t n) {
  const unsigned char* bytes = (const unsigned char*)text.CString();
  int32_t length = text.Length();
  uint32_t encoding = text.Encoding();
  if (encoding == kEncodingUTF8) {
    while (n > 0 && n < length && (bytes[n] & 0xC0) == 0x80) ++n;
  } else if (encoding == kEncodingUTF16) {
    n = (n + 1) & ~1;
  } else if (encoding != kEncodingASCII && encoding != kEncodingMacRoman) {
    if (n > 0 && n < length && IsDBCSLeadByte(bytes[n - 1])) ++n;
  }
  return n;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

bool IsLineEnd(uint32_t c) { return c == '\r' || c == '\n'; }

// Zero-width characters per shown character that a cut keeps: combining
// marks and joiners stay with their letters, but a text of nothing else
// costs no more than this many times what shows.
constexpr int32_t kZeroWidthPerCharacter = 4;

// Decodes the character at bytes[at] (at < length) in the encoding: its
// code (0xFFFD for a malformed one) and its size in bytes. Encodings other
// than UTF-8 and UTF-16 count a byte a character, or a pair after a lead
// byte (a cut that keeps a byte too many is harmless).
uint32_t CharacterAt(const unsigned char* bytes, int32_t length, int32_t at, uint32_t encoding,
                     int32_t* size) {
  if (encoding == kEncodingUTF8) {
    unsigned char b = bytes[at];
    int32_t n = b < 0x80 ? 1 : b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
    if (n == 1) {
      *size = 1;
      return b < 0x80 ? b : 0xFFFD;
    }
    uint32_t code = b & (0x3F >> (n - 1));
    int32_t i = 1;
    for (; i < n && at + i < length && (bytes[at + i] & 0xC0) == 0x80; ++i)
      code = (code << 6) | (bytes[at + i] & 0x3F);
    *size = i;
    return i == n ? code : 0xFFFD;
  }
  if (encoding == kEncodingUTF16) {
    if (at + 1 >= length) {
      *size = length - at;
      return 0xFFFD;
    }
    uint32_t unit = bytes[at] | (bytes[at + 1] << 8);
    if (unit >= 0xD800 && unit < 0xDC00 && at + 3 < length) {
      uint32_t low = bytes[at + 2] | (bytes[at + 3] << 8);
      if (low >= 0xDC00 && low < 0xE000) {
        *size = 4;
        return 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
      }
    }
    *size = 2;
    return unit;
  }
  bool pair = encoding != kEncodingASCII && encoding != kEncodingMacRoman &&
              IsDBCSLeadByte(bytes[at]) && at + 1 < length;
  *size = pair ? 2 : 1;
  return pair ? 0xFFFD : bytes[at];
}

// The line ends a layout breaks at: CR, LF, NEL and the line and
// paragraph separators.
bool BreaksLine(uint32_t c) { return IsLineEnd(c) || c == 0x85 || c == 0x2028 || c == 0x2029; }

}  // namespace

string TextShownPart(const string& text, int64_t columns, int64_t lines, bool wraps, bool* cut) {
  if (cut) *cut = false;
  int32_t length = text.Length();
  if (length <= 0) return text;
  if (columns < 1) columns = 1;
  if (lines < 1) lines = 1;
  const unsigned char* bytes = (const unsigned char*)text.CString();
  uint32_t encoding = text.Encoding();
  // Characters (and zero-width ones) left: on this line, or in the whole
  // when the lines wrap.
  int64_t budget = wraps ? columns * lines : columns;
  int64_t zeroWidth = budget * kZeroWidthPerCharacter;
  int64_t line = 1;
  bool skipping = false;  // past what this line can show, up to its end
  bool left = false;      // anything left out
  std::string kept;
  int32_t keptFrom = 0, at = 0;
  while (at < length) {
    int32_t size;
    uint32_t code = CharacterAt(bytes, length, at, encoding, &size);
    if (BreaksLine(code)) {
      if (line >= lines) break;
      if (code == '\r' && at + size < length) {
        int32_t next;
        if (CharacterAt(bytes, length, at + size, encoding, &next) == '\n') size += next;
      }
      ++line;
      if (skipping) {
        skipping = false;
        keptFrom = at;
      }
      if (!wraps) {
        budget = columns;
        zeroWidth = columns * kZeroWidthPerCharacter;
      }
      at += size;
      continue;
    }
    if (!skipping) {
      bool full = g_unichar_iszerowidth(code) && code != 0xFFFD ? zeroWidth-- <= 0 : budget-- <= 0;
      if (full) {
        left = true;
        if (wraps) break;
        kept.append((const char*)bytes + keptFrom, at - keptFrom);
        skipping = true;
      }
    }
    at += size;
  }
  if (at >= length && !left) return text;
  if (cut) *cut = true;
  if (!skipping) kept.append((const char*)bytes + keptFrom, at - keptFrom);
  return string(kept.data(), (int32_t)kept.size(), encoding);
}

string Graphics::ShownPart(const string& text, int32_t room, bool firstLine, bool* cut) {
  if (cut) *cut = false;
  int32_t length = text.Length();
  if (length <= 0) return text;
  int64_t shown = room > 0 ? (int64_t)room / NarrowestGlyph() + 1 : 1;
  int64_t zeroWidth = shown * kZeroWidthPerCharacter;
  const unsigned char* bytes = (const unsigned char*)text.CString();
  uint32_t encoding = text.Encoding();
  int32_t at = 0;
  while (at < length) {
    int32_t size;
    uint32_t code = CharacterAt(bytes, length, at, encoding, &size);
    if (firstLine && IsLineEnd(code)) break;
    if (g_unichar_iszerowidth(code) && code != 0xFFFD) {
      if (zeroWidth-- <= 0) break;
    } else if (shown-- <= 0) {
      break;
    }
    at += size;
  }
  if (at >= length) return text;
  if (cut) *cut = true;
  return left(text, at);
}

int32_t Graphics::FitCount(const string& text, int32_t maxWidth, bool breakAtBlank) {
  int32_t length = text.Length();
  if (StringWidth(text) < maxWidth) return length;
  SearchSteps steps = StepsFor(text.Encoding());
  double unit = StringWidth(string("a")) * steps.factor;
  int32_t guess = unit > 0 ? (int32_t)(maxWidth / unit) : 0;
  if (guess < 0) guess = 0;
  if (guess > length) guess = length;

  // The largest count that fits lies in [lo, hi): lo fits (0 always does),
  // hi does not (the whole text does not). A first guess, then a gallop in
  // doubling steps away from it while the answers stay the same, then
  // halving.
  int32_t lo = 0, hi = length;
  auto fits = [&](int32_t n) { return StringWidth(left(text, n)) < maxWidth; };
  int32_t probe = ToBoundary(text, guess);
  if (probe > lo && probe < hi) {
    int32_t step = steps.step;
    if (fits(probe)) {
      for (lo = probe; (probe = ToBoundary(text, lo + step)) < hi && probe > lo; step *= 2) {
        if (!fits(probe)) {
          hi = probe;
          break;
        }
        lo = probe;
      }
    } else {
      for (hi = probe; (probe = ToBoundary(text, hi - step)) > lo && probe < hi; step *= 2) {
        if (fits(probe)) {
          lo = probe;
          break;
        }
        hi = probe;
      }
    }
  }
  for (;;) {
    int32_t middle = lo + (hi - lo) / 2;
    int32_t candidate = ToBoundary(text, middle);
    if (candidate <= lo) candidate = ToNextBoundary(text, middle);
    if (candidate <= lo || candidate >= hi) break;
    if (fits(candidate))
      lo = candidate;
    else
      hi = candidate;
  }
  int32_t count = lo;
  if (!breakAtBlank) return count;
  const char* bytes = text.CString();
  for (int32_t p = count < length ? count : length - 1; p >= 1; --p) {
    if (IsBlank(bytes[p])) {
      count = p;
      break;
    }
  }
  while (count < length && IsBlank(bytes[count])) ++count;
  return count;
}

void Graphics::DrawStringCondensed(const string& text, int32_t x, int32_t y, int32_t width,
                                   const string& ellipsis) {
  if (!mPane) return;
  UpdateFont();
  int32_t style = mTextStyle;
  // Half as much again as the plain font's narrowest glyph holds, for the
  // condensed one: what is cut off then lies beyond the width either way.
  bool cut = false;
  string shown = ShownPart(text, width > 0 ? width + width / 2 : 0, false, &cut);
  if (cut || StringWidth(shown) > width) {
    SetTextStyle(style | kTextStyleCondense);
    if (cut || StringWidth(shown) > width) {
      int32_t ellipsisWidth = StringWidth(ellipsis);
      if (ellipsisWidth >= width) {
        shown = string();
      } else {
        shown = left(shown, FitCount(shown, width - ellipsisWidth, false));
        DrawString(ellipsis, x + StringWidth(shown), y);
      }
    }
  }
  if (!shown.IsEmpty()) DrawString(shown, x, y);
  SetTextStyle(style);
}
