/*
 * Captions are stripped in one pass over their code units, two bytes wide for UTF-16 and one byte
 * otherwise, and rebuilt in the same encoding. "A&&B&C" becomes "A&BC" with accelerator C.
 */
#include "builtins/text/CaptionAccelerators.h"

#include <string.h>

#include <string>

#include "support/strings/TextEncoding.h"
#include "support/unicode/Utf8.h"

namespace {

// Walks units of width bytes; unit reads one.
template <typename Unit>
std::string Strip(const unsigned char* text, int32_t length, uint32_t encoding,
                  uint32_t* accelerator) {
  const int32_t width = (int32_t)sizeof(Unit);
  std::string out;
  // A last odd byte of UTF-16 text does not fill a unit and is dropped.
  for (int32_t i = 0; i + width <= length;) {
    Unit unit;
    memcpy(&unit, text + i, width);
    if (unit != (Unit)'&') {
      out.append((const char*)text + i, width);
      i += width;
      continue;
    }
    int32_t next = i + width;
    if (next + width > length) break;  // a mark at the very end goes
    Unit marked;
    memcpy(&marked, text + next, width);
    if (marked != (Unit)'&' && accelerator) {
      *accelerator = encoding == kEncodingUTF8 ? UTF8Decode(text + next, text + length)
                                               : (uint32_t)marked;
    }
    // For a longer UTF-8 character this copies just the first byte; the rest are never "&" and
    // follow as ordinary units.
    out.append((const char*)text + next, width);
    i = next + width;
  }
  return out;
}

}  // namespace

void CaptionStripAmpersand(string& caption, uint32_t* accelerator) {
  if (accelerator) *accelerator = 0;
  if (caption.IsEmpty()) return;
  uint32_t encoding = caption.Encoding();
  const unsigned char* text = (const unsigned char*)caption.CString();
  // The result is built apart because text points into the caption's own storage.
  std::string out = IsUTF16FamilyEncoding(encoding)
                        ? Strip<uint16_t>(text, caption.Length(), encoding, accelerator)
                        : Strip<uint8_t>(text, caption.Length(), encoding, accelerator);
  caption = string(out.data(), (int32_t)out.size(), encoding);
}

string CaptionStripAmpersandCopy(const string& caption, uint32_t* accelerator) {
  string copy = caption;
  CaptionStripAmpersand(copy, accelerator);
  return copy;
}
