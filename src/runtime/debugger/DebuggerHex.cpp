/*
 * Turns numbers and strings into the link's hex text and back. Numbers are written from their last
 * byte in memory to their first, while string bytes keep text order, so the two forms have
 * separate loops over the same digit helpers. A string field joins both: its encoding is a number,
 * its text a run of pairs. Decoders check everything before they touch the caller's output.
 */
#include "runtime/debugger/DebuggerHex.h"

#include <string.h>

#include <vector>

#include "runtime/debugger/DebuggerProtocol.h"

namespace {

const char kDigits[] = "0123456789ABCDEF";

int DigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

void PutByte(std::string* out, uint8_t b) {
  out->push_back(kDigits[b >> 4]);
  out->push_back(kDigits[b & 15]);
}

// Pairs of digits into bytes, in text order; the text's length is even.
bool DecodePairs(const std::string& text, uint8_t* bytes) {
  // Comparing i + 1 keeps an empty text from wrapping the unsigned size; an odd last digit would
  // be skipped silently, so the caller rejects odd lengths first.
  for (size_t i = 0; i + 1 < text.size(); i += 2) {
    int high = DigitValue(text[i]), low = DigitValue(text[i + 1]);
    if (high < 0 || low < 0) return false;
    bytes[i / 2] = (uint8_t)(high << 4 | low);
  }
  return true;
}

}  // namespace

std::string DebuggerHexEncode(const void* bytes, size_t n) {
  const uint8_t* p = static_cast<const uint8_t*>(bytes);
  std::string out;
  out.reserve(2 * n);
  for (size_t i = n; i-- > 0;) PutByte(&out, p[i]);
  return out;
}

std::string DebuggerHex32(uint32_t value) { return DebuggerHexEncode(&value, sizeof value); }

bool DebuggerHexDecode(const std::string& text, void* out, size_t n) {
  // A longer field is no number of n bytes (cutting it would read the tail
  // of a longer argument as one).
  if (text.size() > 2 * n) return false;
  // Digit j of the field as if padded on the left to 2n digits.
  auto digit = [&](size_t j) {
    size_t length = text.size();
    // The length check above keeps this subtraction from wrapping. With n = 4 and "1F", digits 0
    // to 5 are padding and digits 6 and 7 read '1' and 'F'. An empty text therefore decodes as
    // zero.
    return j < 2 * n - length ? 0 : DigitValue(text[j - (2 * n - length)]);
  };
  // A full pass before the first write, so that a bad digit near the end cannot leave out half
  // changed.
  for (size_t j = 0; j < 2 * n; ++j)
    if (digit(j) < 0) return false;
  uint8_t* p = static_cast<uint8_t*>(out);
  // The leftmost pair goes to the highest address: for "1F" and n = 4, p[3] to p[1] become 0 and
  // p[0] becomes 0x1F.
  for (size_t i = 0; i < n; ++i) p[n - 1 - i] = (uint8_t)(digit(2 * i) << 4 | digit(2 * i + 1));
  return true;
}

bool DebuggerHexDecode32(const std::string& text, uint32_t* out) {
  return DebuggerHexDecode(text, out, sizeof *out);
}

std::string DebuggerEncodeBytes(const std::string& bytes, uint32_t encoding) {
  std::string out = DebuggerHex32(encoding);
  out.push_back((char)QN_DEBUG_STRING_SEPARATOR);
  for (unsigned char c : bytes) PutByte(&out, c);
  return out;
}

std::string DebuggerEncodeString(const string& s) {
  return DebuggerEncodeBytes(std::string(s.CString(), (size_t)s.Length()), s.Encoding());
}

bool DebuggerDecodeString(const std::string& text, string* out) {
  size_t colon = text.find((char)QN_DEBUG_STRING_SEPARATOR);
  if (colon == std::string::npos) return false;
  uint32_t encoding = 0;
  std::string digits = text.substr(colon + 1);
  if (!DebuggerHexDecode32(text.substr(0, colon), &encoding) || digits.size() % 2) return false;
  std::vector<uint8_t> bytes(digits.size() / 2);
  // The pairs land in a local buffer, so a bad digit leaves the caller's string as it was.
  if (!DecodePairs(digits, bytes.data())) return false;
  *out = bytes.empty() ? string() : string(bytes.data(), (int32_t)bytes.size(), encoding);
  return true;
}
