// Conversion between text encodings through iconv, with a one-entry cache.
#include "support/strings/EncodingConversion.h"

#include <errno.h>
#include <iconv.h>
#include <stdlib.h>
#include <string.h>

#include "support/report/FailureReport.h"
#include "support/memory/Memory.h"
#include "support/unicode/Utf8.h"
#include "support/strings/UtfConversion.h"

namespace {

// ---- iconv converters -------------------------------------------------------

// Converters are kept per pair of names (a few pairs are in use at a time).
struct Converter {
  const char* from;
  const char* to;
  iconv_t cd;  // (iconv_t)-1 when iconv cannot convert between them
};
constexpr int kConverterSlots = 8;
Converter gConverters[kConverterSlots];
int gConverterCount = 0;
int gConverterNext = 0;  // the slot to reuse when all are taken

iconv_t OpenConverter(const char* from, const char* to) {
  for (int i = 0; i < gConverterCount; i++) {
    Converter& c = gConverters[i];
    if (c.from == from && c.to == to) {
      if (c.cd != (iconv_t)-1) iconv(c.cd, nullptr, nullptr, nullptr, nullptr);  // reset state
      return c.cd;
    }
  }
  iconv_t cd = iconv_open(to, from);
  int slot;
  if (gConverterCount < kConverterSlots) {
    slot = gConverterCount++;
  } else {
    slot = gConverterNext;
    gConverterNext = (gConverterNext + 1) % kConverterSlots;
    if (gConverters[slot].cd != (iconv_t)-1) iconv_close(gConverters[slot].cd);
  }
  gConverters[slot] = Converter{from, to, cd};
  return cd;
}

void CloseConverters() {
  for (int i = 0; i < gConverterCount; i++)
    if (gConverters[i].cd != (iconv_t)-1) iconv_close(gConverters[i].cd);
  gConverterCount = 0;
}

// Encodes the text "?" into the encoding of the given name (into out, up to
// 8 bytes); the number of bytes, 0 when iconv cannot. The answer for the
// last name is kept.
int32_t QuestionMarkIn(const char* name, char* out) {
  static const char* sName = nullptr;
  static char sBytes[8];
  static int32_t sLength = 0;
  if (name != sName) {
    sLength = 0;
    iconv_t cd = iconv_open(name, "US-ASCII");
    if (cd != (iconv_t)-1) {
      char q = '?';
      char* in = &q;
      size_t inLeft = 1;
      char* o = sBytes;
      size_t outLeft = sizeof sBytes;
      if (iconv(cd, &in, &inLeft, &o, &outLeft) != (size_t)-1 &&
          iconv(cd, nullptr, nullptr, &o, &outLeft) != (size_t)-1)
        sLength = (int32_t)(sizeof sBytes - outLeft);
      iconv_close(cd);
    }
    sName = name;
  }
  memcpy(out, sBytes, (size_t)sLength);
  return sLength;
}

// A decoder from the named encoding to UTF-32, kept for the last name (it
// is needed only where a conversion meets a character it cannot convert).
iconv_t DecoderFrom(const char* name) {
  static const char* sName = nullptr;
  static iconv_t sDecoder = (iconv_t)-1;
  if (name != sName) {
    if (sDecoder != (iconv_t)-1) iconv_close(sDecoder);
    sDecoder = iconv_open("UTF-32LE", name);
    sName = name;
  }
  return sDecoder;
}

// Bytes of the one character at p when it is a whole valid character of the
// source encoding (one that the target cannot represent); 1 when it is not.
int32_t SourceCharacterLength(const char* fromName, const char* p, size_t left) {
  iconv_t cd = DecoderFrom(fromName);
  if (cd == (iconv_t)-1) return 1;
  size_t most = left < 8 ? left : 8;
  for (size_t n = 1; n <= most; n++) {
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    char* in = const_cast<char*>(p);
    size_t inLeft = n;
    char out[64];
    char* o = out;
    size_t outLeft = sizeof out;
    size_t r = iconv(cd, &in, &inLeft, &o, &outLeft);
    if (r != (size_t)-1 && inLeft == 0 && outLeft < sizeof out) return (int32_t)n;
    if (r == (size_t)-1 && errno == EILSEQ) return 1;
  }
  return 1;
}

// ---- ASCII compatibility of a target (for relabelling) -------------------

struct AsciiCompat {
  uint32_t value;
  bool compatible;
};
constexpr int kAsciiCompatSlots = 64;
AsciiCompat gAsciiCompat[kAsciiCompatSlots];
int gAsciiCompatCount = 0;

// Whether the 128 ASCII bytes stand for themselves in the encoding, so that
// an ASCII text may be relabelled instead of converted. EBCDIC code pages
// are not; an encoding without a conversion name is taken as compatible
// (relabelling is then the only way).
bool IsAsciiCompatibleTarget(uint32_t value) {
  if (value == kEncodingUTF8 || value == kEncodingASCII) return true;
  if (IsEBCDICEncoding(value)) return false;
  for (int i = 0; i < gAsciiCompatCount; i++)
    if (gAsciiCompat[i].value == value) return gAsciiCompat[i].compatible;
  bool compatible = true;
  const char* name = GetEncodingConversionName(value);
  if (name) {
    iconv_t cd = iconv_open(name, "US-ASCII");
    if (cd != (iconv_t)-1) {
      char ascii[128], out[1024];
      for (int i = 0; i < 128; i++) ascii[i] = (char)i;
      char* in = ascii;
      size_t inLeft = sizeof ascii;
      char* o = out;
      size_t outLeft = sizeof out;
      size_t r = iconv(cd, &in, &inLeft, &o, &outLeft);
      if (r != (size_t)-1) iconv(cd, nullptr, nullptr, &o, &outLeft);
      compatible = r != (size_t)-1 && sizeof out - outLeft == sizeof ascii &&
                   memcmp(out, ascii, sizeof ascii) == 0;
      iconv_close(cd);
    }
  }
  if (gAsciiCompatCount < kAsciiCompatSlots)
    gAsciiCompat[gAsciiCompatCount++] = AsciiCompat{value, compatible};
  return compatible;
}

// ---- the conversion cache -------------------------------------------------

string gCacheSource;  // holds a reference: the record cannot be freed and reused
string gCacheResult;
// The source's tag when it was converted: a plug-in may relabel the very
// record in place (QUILSetStringEncoding), and the cached result then stands
// for a text of another encoding.
uint32_t gCacheSourceEncoding = kEncodingUnknown;

void ReleaseCache() {
  gCacheSource = string();
  gCacheResult = string();
  CloseConverters();
}

bool gExitHandlerRegistered = false;

void RegisterExitHandler() {
  if (gExitHandlerRegistered) return;
  gExitHandlerRegistered = true;
  atexit(ReleaseCache);
}

}  // namespace

void ClearEncodingConversionCache() {
  gCacheSource = string();
  gCacheResult = string();
}

stringStorage* ConvertTextUnix(stringStorage* source, uint32_t from, uint32_t to) {
  if (!source) return nullptr;
  // UTF-8 and UTF-16 are converted directly (the common pair, and the one
  // iconv is slowest at), and so is ISO Latin-1 to UTF-8 (each byte the
  // character of its value); every other pair goes through iconv.
  if (from == kEncodingISOLatin1 && to == kEncodingUTF8) {
    if (source->mLength <= 0) return nullptr;
    stringStorage* converted = ConvertLatin1ToUTF8(source->mBuffer + 1, source->mLength);
    return converted ? converted : RuntimeLockString(source);
  }
  bool utf8To16 = from == kEncodingUTF8 && to == kEncodingUTF16;
  if (!utf8To16 && !(from == kEncodingUTF16 && to == kEncodingUTF8))
    return ConvertTextIconv(source, from, to);
  if (source->mLength <= 0) return nullptr;
  stringStorage* converted = utf8To16 ? ConvertUTF8ToUTF16(source->mBuffer + 1, source->mLength)
                                      : ConvertUTF16ToUTF8(source->mBuffer + 1, source->mLength);
  // No memory for the result: the source comes back, as from iconv.
  return converted ? converted : RuntimeLockString(source);
}

stringStorage* ConvertTextIconv(stringStorage* source, uint32_t from, uint32_t to) {
  if (!source) return nullptr;
  const char* fromName = GetEncodingConversionName(from);
  const char* toName = GetEncodingConversionName(to);
  if (!fromName || !toName) return RuntimeLockString(source);
  // "?" in the source's encoding (worked out at the first bad byte), fed
  // through the converter so that a stateful target is in the right state.
  char question[8];
  int32_t questionLength = -1;
  iconv_t cd = OpenConverter(fromName, toName);
  if (cd == (iconv_t)-1) return RuntimeLockString(source);

  // Sizes in 64 bits: a text too long for its converted form to fit a
  // record comes back unconverted.
  int64_t capacity = 4 * (int64_t)source->mLength + 4;
  string output;
  output.AllocateBuffer(capacity);
  stringStorage* out = output.Storage();
  if (!out) return RuntimeLockString(source);

  char* in = (char*)source->mBuffer + 1;
  size_t inLeft = (size_t)source->mLength;
  char* o = (char*)out->mBuffer + 1;
  // Keep room for the terminating zeros.
  size_t outLeft = (size_t)capacity - 2;
  bool failed = false;
  while (inLeft > 0) {
    size_t r = iconv(cd, &in, &inLeft, &o, &outLeft);
    if (r != (size_t)-1) break;
    if (errno != EILSEQ && errno != EINVAL) {
      failed = true;
      break;
    }
    // An invalid byte skips one byte; a whole character that the target
    // cannot represent is skipped whole. Either way one "?".
    size_t skip = 1;
    if (errno == EILSEQ) {
      if (from == kEncodingUTF8) {
        // A well-formed character that the target cannot hold is skipped
        // whole; anything else (overlong forms, surrogates, values above
        // U+10FFFF, broken sequences) one byte at a time.
        int32_t n = 1;
        uint32_t c = UTF8Decode((const unsigned char*)in, (const unsigned char*)in + inLeft, &n);
        static const uint32_t kSmallest[5] = {0, 0, 0x80, 0x800, 0x10000};
        bool wellFormed = n >= 2 && c >= kSmallest[n] && c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF);
        skip = wellFormed ? (size_t)n : 1;
      } else {
        skip = (size_t)SourceCharacterLength(fromName, in, inLeft);
      }
    }
    // A UTF-16 source is skipped by whole 16-bit units: skipping one byte
    // would shift every unit after it.
    if (IsUTF16FamilyEncoding(from) && skip < 2) skip = 2;
    if (skip > inLeft) skip = inLeft;
    in += skip;
    inLeft -= skip;
    bool written = false;
    if (questionLength < 0) questionLength = QuestionMarkIn(fromName, question);
    if (questionLength > 0) {
      char* q = question;
      size_t qLeft = (size_t)questionLength;
      char* o2 = o;
      size_t outLeft2 = outLeft;
      if (iconv(cd, &q, &qLeft, &o2, &outLeft2) != (size_t)-1 && qLeft == 0) {
        o = o2;
        outLeft = outLeft2;
        written = true;
      }
    }
    if (!written) {
      if (outLeft < 1) {
        failed = true;
        break;
      }
      *o++ = '?';
      outLeft--;
    }
  }
  if (!failed && iconv(cd, nullptr, nullptr, &o, &outLeft) == (size_t)-1) failed = true;
  if (failed) return RuntimeLockString(source);

  int32_t length = (int32_t)(o - ((char*)out->mBuffer + 1));
  if (length == 0) {
    // Nothing came out: the empty string (the null record).
    return nullptr;
  }
  out->mLength = length;
  out->mBuffer[0] = (unsigned char)(length < 256 ? length : 255);
  out->mBuffer[length + 1] = 0;
  out->mBuffer[length + 2] = 0;  // a UTF-16 text ends in a 16-bit zero
  out->mEncoding = to;
  return output.ExtractStringStorage();
}

string ConvertEncoding(const string& s, uint32_t target) {
  if (target == kEncodingUnknown || s.IsEmpty() || s.Encoding() == kEncodingUnknown ||
      s.Encoding() == target)
    return s;
  RegisterExitHandler();
  if (gCacheSource.Storage() == s.Storage() && gCacheSourceEncoding == s.Encoding() &&
      !gCacheResult.IsEmpty() && gCacheResult.Encoding() == target)
    return gCacheResult;
  gCacheSource = s;
  gCacheSourceEncoding = s.Encoding();
  bool unicodeFamilyTarget = target >= 0x100 && target <= 0x200;
  if (!unicodeFamilyTarget && (s.Encoding() == kEncodingASCII || s.ContainsOnlyASCII()) &&
      IsAsciiCompatibleTarget(target)) {
    gCacheResult = string(s.CString(), s.Length(), target);
    return gCacheResult;
  }
  gCacheResult = string::Adopt(ConvertTextUnix(s.Storage(), s.Encoding(), target));
  return gCacheResult;
}

uint32_t CommonEncoding(uint32_t a, uint32_t b, bool unicodeFallback) {
  if (a == b) return a;
  if ((a == kEncodingASCII || a == kEncodingUTF8) && (b == kEncodingASCII || b == kEncodingUTF8))
    return kEncodingUTF8;
  if (a == kEncodingASCII && !IsUTF16FamilyEncoding(b)) return b;
  if (b == kEncodingASCII && !IsUTF16FamilyEncoding(a)) return a;
  if (!unicodeFallback) return kEncodingUnknown;
  if ((a == kEncodingUTF16 || b == kEncodingUTF16) && a != kEncodingUTF8 && b != kEncodingUTF8)
    return kEncodingUTF16;
  return kEncodingUTF8;
}

uint32_t ConvertToSameEncoding(string* s1, string* s2) {
  if (!s1 || !s2) {
    QNReportAssertion("Universal/TextEncodingConversion", __LINE__, "s1 and s2");
    return kEncodingUnknown;
  }
  if (s1->IsEmpty()) return s2->IsEmpty() ? kEncodingASCII : s2->Encoding();
  if (s2->IsEmpty()) return s1->Encoding();
  uint32_t e1 = s1->Encoding(), e2 = s2->Encoding();
  if (e1 == e2) return e1;
  if (e1 == kEncodingUnknown || e2 == kEncodingUnknown) return kEncodingUnknown;
  uint32_t common = CommonEncoding(e1, e2, false);
  if (common != kEncodingUnknown) return common;
  uint32_t target = kEncodingUTF8;
  if ((e1 == kEncodingUTF16 || e2 == kEncodingUTF16) && e1 != kEncodingUTF8 && e2 != kEncodingUTF8)
    target = kEncodingUTF16;
  string* sides[2] = {s1, s2};
  for (string* s : sides) {
    if (s->Encoding() == target) continue;
    string converted = ConvertEncoding(*s, target);
    *s = converted;
    if (converted.IsEmpty()) return kEncodingUnknown;
    // A conversion that could not be made comes back in its own encoding:
    // the two texts are then not in one encoding, and saying so is the
    // only honest answer.
    if (converted.Encoding() != target) return kEncodingUnknown;
  }
  return target;
}

string ConvertToSystemEncoding(const string& s) { return ConvertEncoding(s, GetSystemEncoding()); }
