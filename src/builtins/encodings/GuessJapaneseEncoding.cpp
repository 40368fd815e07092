/*
 * Reads a byte run step by step until it settles on ISO-2022-JP, EUC-JP or Shift_JIS, or the bytes
 * run out. Each step takes a lead byte and what follows it from one shared reader, then answers a
 * new verdict or hands back the earlier one, so an ambiguous finding survives plain ASCII after
 * it. The entry point scans only non-empty texts of unknown encoding.
 */
#include "builtins/encodings/GuessJapaneseEncoding.h"

#include "builtins/encodings/TextEncoding.h"

namespace {

constexpr int32_t kEndOfText = -1;

enum : int32_t { kISO2022JP = 2080, kEUCJP = 2336, kShiftJIS = 2561 };

class ByteReader {
 public:
  ByteReader(const unsigned char* bytes, int32_t length) : mBytes(bytes), mLength(length) {}
  // Past the end this keeps answering -1 without moving, so a step may ask for a second or third
  // byte without checking the length.
  int32_t Next() { return mAt < mLength ? mBytes[mAt++] : kEndOfText; }
  bool AtEnd() const { return mAt >= mLength; }

 private:
  const unsigned char* mBytes;
  int32_t mLength;
  int32_t mAt = 0;
};

bool In(int32_t c, int32_t low, int32_t high) { return c >= low && c <= high; }
// 0x8E is left out because it also starts a two-byte sequence in EUC-JP; Step looks at the byte
// after it.
bool IsShiftJISLead(int32_t c) { return In(c, 0x81, 0x8D) || In(c, 0x8F, 0x9F); }

// After a lead byte in A1-DF and a second byte in E0-EF: a run of bytes
// that tells Shift_JIS from EUC-JP, going on while the verdict is open and
// the bytes look like text.
JapaneseEncodingGuess ScanAmbiguousRun(ByteReader& in, int32_t c) {
  JapaneseEncodingGuess verdict = kGuessEUCOrShiftJIS;
  while (true) {
    if (IsShiftJISLead(c)) verdict = kGuessShiftJIS;
    else if (In(c, 0xFD, 0xFE)) verdict = kGuessEUC;
    c = in.Next();
    // The end marker -1 is below 0x3F too, so this also stops the loop at the end of the text.
    // Bytes B1 E0 FD enter with E0, stay open, then FD gives EUC-JP.
    if (c <= 0x3F || verdict != kGuessEUCOrShiftJIS) return verdict;
  }
}

JapaneseEncodingGuess Step(ByteReader& in, JapaneseEncodingGuess verdict) {
  int32_t c = in.Next();
  if (c == 0x1B) {
    int32_t c2 = in.Next();
    if (c2 == 0x24) {
      int32_t c3 = in.Next();
      // ESC $ B and ESC $ @ switch ISO-2022-JP to two-byte characters.
      if (c3 == 0x42 || c3 == 0x40) return kGuessJIS;
    } else if (c2 == 0x4B) {
      return kGuessJIS;
    }
    return verdict;
  }
  if (IsShiftJISLead(c)) return kGuessShiftJIS;
  if (c == 0x8E) {
    int32_t c2 = in.Next();
    if (In(c2, 0x40, 0x7E) || In(c2, 0x80, 0xA0) || In(c2, 0xE0, 0xFC)) return kGuessShiftJIS;
    if (In(c2, 0xA1, 0xDF)) return kGuessEUCOrShiftJIS;
    return verdict;
  }
  if (In(c, 0xA1, 0xDF)) {
    int32_t c2 = in.Next();
    if (In(c2, 0xF0, 0xFE)) return kGuessEUC;
    if (In(c2, 0xA1, 0xDF)) return kGuessEUCOrShiftJIS;
    if (In(c2, 0xE0, 0xEF)) return ScanAmbiguousRun(in, c2);
    // The end marker passes this test as well: a lone B1 as the last byte gives Shift_JIS, where
    // it is a complete character.
    return c2 <= 0x9F ? kGuessShiftJIS : verdict;
  }
  if (In(c, 0xF0, 0xFE)) return kGuessEUC;
  if (In(c, 0xE0, 0xEF)) {
    int32_t c2 = in.Next();
    if (In(c2, 0x40, 0x7E) || In(c2, 0x80, 0xA0)) return kGuessShiftJIS;
    if (In(c2, 0xFD, 0xFE)) return kGuessEUC;
    if (In(c2, 0xA1, 0xFC)) return kGuessEUCOrShiftJIS;
    return verdict;
  }
  return verdict;
}

}  // namespace

JapaneseEncodingGuess GuessJapaneseBytes(const unsigned char* bytes, int32_t length) {
  ByteReader in(bytes, length);
  JapaneseEncodingGuess verdict = kGuessUndecided;
  do {
    verdict = Step(in, verdict);
  } while ((verdict == kGuessUndecided || verdict == kGuessEUCOrShiftJIS) && !in.AtEnd());
  return verdict;
}

extern "C" RuntimeObject* guessJapaneseEncoding(stringStorage* text) {
  uint32_t value;
  // Length is tested first, so an empty text counts as ASCII whatever its tag.
  if (stringStorage::Length(text) == 0) {
    value = kEncodingASCII;
  } else if (text->mEncoding != kEncodingUnknown) {
    value = text->mEncoding;
  } else {
    switch (GuessJapaneseBytes(text->mBuffer + 1, text->mLength)) {
      case kGuessJIS: value = kISO2022JP; break;
      case kGuessEUC: value = kEUCJP; break;
      case kGuessShiftJIS: value = kShiftJIS; break;
      // Plain ASCII bytes stay undecided and land here, as does a scan that ends ambiguous.
      default: return nullptr;
    }
    // Made as GetTextEncoding makes it, from the base alone.
    return NewTextEncoding((int32_t)value, 0, 0);
  }
  return NewTextEncodingForValue(value);
}
