#include "FuzzText.h"

#include "support/strings/EncodingConversion.h"
#include "support/strings/TextEncoding.h"

namespace fuzz {

const uint32_t kTextEncodings[8] = {kEncodingASCII, kEncodingUTF8, kEncodingUTF16,
                                    kEncodingUnknown, 513, 0, 2561, 3074};

namespace {

// Records without text, as plug-ins and damaged images may hand them over.
// Their counts are constant counts: nothing may free them.
unsigned char gZeroBytes[4] = {0, 0, 0, 0};
stringStorage gNoText[] = {
    {QN_STRING_CONSTANT_REFCOUNT, gZeroBytes, 2, 0, kEncodingASCII},
    {QN_STRING_CONSTANT_REFCOUNT, gZeroBytes, 3, 0, kEncodingUTF16},
    {QN_STRING_CONSTANT_REFCOUNT, gZeroBytes, 2, 0, kEncodingUnknown},
    {QN_STRING_CONSTANT_REFCOUNT, gZeroBytes, 2, -3, kEncodingUTF8},
    {QN_STRING_CONSTANT_REFCOUNT, nullptr, 0, 0, kEncodingUTF8},
};
constexpr uint32_t kNoTextCount = sizeof gNoText / sizeof gNoText[0];

// Characters a text is made of: ASCII letters and delimiters, white space
// of every width, letters whose upper case is another length or an ASCII
// letter (the dotless i, the long s, the Kelvin sign, sharp s), Latin-1,
// Greek, CJK and a character beyond the 16-bit plane.
const char* const kPieces[] = {
    "a", "b", "A", "B", "x", "X", "k", "K", "s", "S", "i", "I", ",", ", ", ";", "::", " ",
    "\t", "\r\n", "\n", "0", "1", "9", ".", "-", "%", "#", "\\", "\xC3\xA9", "\xC3\x89",
    "\xC3\x9F", "\xC4\xB1", "\xC4\xB0", "\xC5\xBF", "\xE2\x84\xAA", "\xC2\xA0", "\xE3\x80\x80",
    "\xE2\x80\x8A", "\xCE\xA3", "\xCF\x82", "\xE6\x97\xA5", "\xE2\x82\xAC", "\xF0\x9F\x98\x80",
    "\xEF\xBC\xA1", "\xC2\x85", "\x7F"};
constexpr uint32_t kPieceCount = sizeof kPieces / sizeof kPieces[0];

}  // namespace

stringStorage* TextArguments::Read(Reader& r) {
  uint8_t kind = r.Byte();
  if (kind < 16) return nullptr;
  if (kind < 32) return &gNoText[kind % kNoTextCount];
  uint32_t encoding = kTextEncodings[r.Byte() % 8];
  bool raw = r.Byte() % 4 == 0;
  std::string bytes = r.Text(300);
  string text;
  if (raw || encoding == kEncodingUnknown) {
    text = string(bytes.data(), (int32_t)bytes.size(), encoding);
  } else {
    text = ConvertEncoding(string(bytes.data(), (int32_t)bytes.size(), kEncodingUTF8), encoding);
    // A text the encoding could not take stays in UTF-8 (or comes back
    // with "?" in place of what it could not hold).
  }
  mKept.push_back(text);
  return text.Storage();
}

std::string MakeUTF8Text(Random& r, int n) {
  std::string s;
  for (int i = 0; i < n; i++) s += kPieces[r.Below(kPieceCount)];
  return s;
}

void WriteTextArgument(Random& r, Writer& w) {
  uint32_t roll = r.Below(20);
  if (roll == 0) {
    w.Byte((uint8_t)r.Below(16));
    return;
  }
  if (roll == 1) {
    w.Byte((uint8_t)(16 + r.Below(16)));
    return;
  }
  w.Byte((uint8_t)(32 + r.Below(224)));
  w.Byte((uint8_t)r.Below(8));
  bool raw = r.OneIn(6);
  w.Byte(raw ? 0 : 1 + r.Below(3));
  if (raw) {
    std::string bytes;
    int n = (int)r.Below(12);
    for (int i = 0; i < n; i++) bytes += (char)r.Below(256);
    w.Text(bytes);
  } else {
    // Short texts find more: a search needs its pattern to occur.
    w.Text(MakeUTF8Text(r, r.OneIn(8) ? (int)r.Below(60) : (int)r.Below(7)));
  }
}

void CheckResultRecord(const stringStorage* s, const char* what) {
  if (!s) return;
  std::string where = std::string(what) + " handed out a damaged record";
  FUZZ_CHECK(s->mLength > 0 && s->mBuffer, where + " (no text)");
  FUZZ_CHECK(s->mRefCount >= 1, where + " (count " + std::to_string(s->mRefCount) + ")");
  int64_t needed = (int64_t)s->mLength + 2 + (IsUTF16FamilyEncoding(s->mEncoding) ? 1 : 0);
  FUZZ_CHECK(s->mAllocatedSize >= needed || s->mRefCount >= QN_STRING_CONSTANT_REFCOUNT,
             where + " (buffer of " + std::to_string(s->mAllocatedSize) + " for " +
                 std::to_string(s->mLength) + " bytes)");
  FUZZ_CHECK(s->mBuffer[0] == (s->mLength < 256 ? s->mLength : 255), where + " (length byte)");
  FUZZ_CHECK(s->mBuffer[s->mLength + 1] == 0, where + " (no terminating zero)");
  if (IsUTF16FamilyEncoding(s->mEncoding) && s->mRefCount < QN_STRING_CONSTANT_REFCOUNT)
    FUZZ_CHECK(s->mBuffer[s->mLength + 2] == 0, where + " (UTF-16 text without its wide zero)");
}

string TakeResult(stringStorage* s, const char* what) {
  CheckResultRecord(s, what);
  return string::Adopt(s);
}

}  // namespace fuzz
