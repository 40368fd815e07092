// Fitting text into a width: FitCount and DrawStringCondensed. Both
// measure through the port's own StringWidth, so they work on any port.
#include <math.h>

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

}  // namespace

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
  string shown = text;
  if (StringWidth(shown) > width) {
    SetTextStyle(style | kTextStyleCondense);
    if (StringWidth(shown) > width) {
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
