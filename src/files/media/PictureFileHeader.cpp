/*
 * Judges a text picture by its declared numbers alone, without parsing pixels. The opening mark
 * picks the XPM or XBM check, both read numbers through one parser, and both end in the same test
 * of the sides. A declaration that is missing or unreadable counts as one that does not fit, while
 * a file with neither mark passes.
 */
#include "files/media/PictureFileHeader.h"

#include <stdlib.h>
#include <string.h>

namespace {

bool StartsWith(const std::string& s, const char* prefix) {
  return s.compare(0, strlen(prefix), prefix) == 0;
}

// A decimal number at text[*at] (after blanks); false for none. Numbers
// too large for 64 bits read as the largest.
bool Number(const std::string& text, size_t* at, int64_t* value) {
  while (*at < text.size() && (text[*at] == ' ' || text[*at] == '\t')) ++*at;
  size_t first = *at;
  // Either sign is stepped over, but only a minus makes the number negative.
  bool negative = *at < text.size() && (text[*at] == '-' || text[*at] == '+') && text[(*at)++] == '-';
  int64_t v = 0;
  size_t digits = *at;
  while (*at < text.size() && text[*at] >= '0' && text[*at] <= '9') {
    // Testing before multiplying keeps the sum within 64 bits. Once the cap is hit, further digits
    // leave v at INT64_MAX / 20 or above, beyond any 32-bit side.
    v = v > INT64_MAX / 20 ? INT64_MAX / 20 : v * 10 + (text[*at] - '0');
    ++*at;
  }
  if (*at == digits) {
    *at = first;
    return false;
  }
  *value = negative ? -v : v;
  return true;
}

bool SidesFit(int64_t width, int64_t height, int32_t maxSide, int64_t maxPixels) {
  // The sides are held to 32-bit limits first, so their product cannot overflow.
  return width > 0 && height > 0 && width <= maxSide && height <= maxSide &&
         width * height <= maxPixels;
}

// "w h colours characters-per-pixel ..." in the first string after '{'.
bool XPMFits(const std::string& start, int64_t length, int32_t maxSide, int64_t maxPixels) {
  size_t brace = start.find('{');
  size_t quote = brace == std::string::npos ? brace : start.find('"', brace);
  if (quote == std::string::npos) return false;
  size_t at = quote + 1;
  // In a 200-byte file with one character per pixel, at most 200 / 3 = 66 colours pass.
  int64_t width, height, colours, characters;
  if (!Number(start, &at, &width) || !Number(start, &at, &height) ||
      !Number(start, &at, &colours) || !Number(start, &at, &characters))
    return false;
  // Each colour is a string of its own: its characters and two quotes.
  return SidesFit(width, height, maxSide, maxPixels) && characters > 0 && characters < 32 &&
         colours > 0 && colours <= length / (characters + 2);
}

// "#define NAME_width W" and "#define NAME_height H" lines.
bool XBMFits(const std::string& start, int32_t maxSide, int64_t maxPixels) {
  // A side that is never declared stays -1 and fails SidesFit.
  int64_t width = -1, height = -1;
  for (size_t line = 0; line < start.size();) {
    size_t end = start.find('\n', line);
    if (end == std::string::npos) end = start.size();
    std::string text = start.substr(line, end - line);
    // Moved on before the continues below, or a skipped line would be read forever.
    line = end + 1;
    if (!StartsWith(text, "#define")) continue;
    size_t at = 7;
    while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) ++at;
    size_t nameEnd = text.find_first_of(" \t", at);
    if (nameEnd == std::string::npos) continue;
    std::string name = text.substr(at, nameEnd - at);
    at = nameEnd;
    int64_t value;
    if (!Number(text, &at, &value)) continue;
    auto endsWith = [&](const char* suffix) {
      size_t n = strlen(suffix);
      return name.size() >= n && name.compare(name.size() - n, n, suffix) == 0;
    };
    if (endsWith("width")) width = value;
    else if (endsWith("height")) height = value;
  }
  return SidesFit(width, height, maxSide, maxPixels);
}

}  // namespace

bool PictureTextHeaderFits(const std::string& start, int64_t length, int32_t maxSide,
                           int64_t maxPixels) {
  // The marks gdk-pixbuf knows these formats by.
  if (StartsWith(start, "/* XPM */")) return XPMFits(start, length, maxSide, maxPixels);
  // The XPM mark also begins with a comment opener, so it has to be tested before this.
  if (StartsWith(start, "#define ") || StartsWith(start, "/*"))
    return XBMFits(start, maxSide, maxPixels);
  return true;
}
