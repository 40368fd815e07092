// The TextEncoding entry points: objects made for encoding values, their
// read-only properties, Chr and Equals.
#include "builtins/encodings/TextEncoding.h"

#include "objects/classes/DefinitionConverter.h"
#include "support/strings/EncodingConversion.h"
#include "support/report/FailureReport.h"
#include "support/unicode/Utf8.h"

namespace {

TextEncodingObject* Fields(RuntimeObject* o) { return reinterpret_cast<TextEncodingObject*>(o); }

bool ReportNullSelf(RuntimeObject* self, int line) {
  if (self) return false;
  RuntimeReportFailure(kFailureDialog, kErrorFailedAssertion, "TextEncoding", line, "self",
                       nullptr);
  return true;
}

// The big-endian bytes of the code point without its leading zero bytes
// (at most three dropped, so 0 gives one zero byte).
string ByteCodeChr(uint32_t codePoint, uint32_t code) {
  unsigned char bytes[4] = {(unsigned char)(codePoint >> 24), (unsigned char)(codePoint >> 16),
                            (unsigned char)(codePoint >> 8), (unsigned char)codePoint};
  int32_t first = 0;
  while (first < 3 && bytes[first] == 0) ++first;
  return string(bytes + first, 4 - first, code);
}

// The code point in the Unicode family: 4 little-endian bytes for UCS-4,
// one 16-bit unit for UTF-16, else UTF-8. The result is tagged with the
// object's value, except the UTF-8 bytes of the formats other than UTF-8
// (UTF-7 and unknown formats share the value of UTF-16): those are tagged
// UTF-8, so that the bytes are never read as 16-bit units.
string UnicodeFamilyChr(const TextEncodingObject* e, uint32_t codePoint) {
  if (e->format == 3) {
    unsigned char bytes[4] = {(unsigned char)codePoint, (unsigned char)(codePoint >> 8),
                              (unsigned char)(codePoint >> 16), (unsigned char)(codePoint >> 24)};
    return string(bytes, 4, e->code);
  }
  if (e->format == 0) {
    uint16_t unit = (uint16_t)codePoint;
    string s;
    s.ConstructFromWString(&unit, 1);
    s.SetEncoding(e->code);
    return s;
  }
  unsigned char bytes[5];
  int32_t n = UTF8Encode((int32_t)codePoint, bytes);
  return string(bytes, n, e->format == 2 ? e->code : kEncodingUTF8);
}

}  // namespace

RuntimeObject* NewTextEncoding(int32_t base, int32_t variant, int32_t format) {
  RuntimeObject* o = DefinitionNewInstance(TextEncodingClassDefinition());
  if (!o) return nullptr;
  TextEncodingObject* e = Fields(o);
  e->base = base;
  e->variant = variant;
  e->format = format;
  e->code = (base == 0x100 && format == 2) ? kEncodingUTF8 : (uint32_t)base;
  return o;
}

RuntimeObject* NewTextEncodingForValue(uint32_t value) {
  int32_t base = 0, variant = 0, format = 0;
  GetEncodingAttributes(value, &base, &variant, &format);
  RuntimeObject* o = NewTextEncoding(base, variant, format);
  if (o) Fields(o)->code = value;
  return o;
}

extern "C" uint32_t GetEncodingFromTEObject(RuntimeObject* encoding) {
  return TextEncodingValueOf(encoding);
}

extern "C" int32_t textEncodingBaseGetter(RuntimeObject* self, int32_t) {
  if (ReportNullSelf(self, __LINE__)) return 0;
  return Fields(self)->base;
}

extern "C" int32_t textEncodingVariantGetter(RuntimeObject* self, int32_t) {
  if (ReportNullSelf(self, __LINE__)) return 0;
  return Fields(self)->variant;
}

extern "C" int32_t textEncodingFormatGetter(RuntimeObject* self, int32_t) {
  if (ReportNullSelf(self, __LINE__)) return 0;
  return Fields(self)->format;
}

extern "C" stringStorage* textEncodingInternetName(RuntimeObject* self, int32_t) {
  if (ReportNullSelf(self, __LINE__)) return nullptr;
  const TextEncodingObject* e = Fields(self);
  const char* name = nullptr;
  static const char* const kUnicodeNames[] = {"UTF-16", "UTF-7", "UTF-8", "UCS-4"};
  if ((uint32_t)e->base == kEncodingUTF8) name = "UTF-8";
  else if (e->base == 0x100 && e->format >= 0 && e->format <= 3) name = kUnicodeNames[e->format];
  else if (e->base == 1280) name = "windows-1252";
  else if (e->base == 0x600) name = "US-ASCII";
  else if (e->base == 0) name = "macintosh";
  else if (e->base == 1) name = "X-MAC-JAPANESE";
  else if (e->base == 2561) name = "Shift_JIS";
  return name ? string(name).ExtractStringStorage() : nullptr;
}

extern "C" stringStorage* TextEncodingChr(RuntimeObject* self, int32_t codePoint) {
  if (!self) return nullptr;
  const TextEncodingObject* e = Fields(self);
  uint32_t b = e->code & 0xFFFF;
  string s = (b >= 0x100 && b <= 0x1FF) ? UnicodeFamilyChr(e, (uint32_t)codePoint)
                                        : ByteCodeChr((uint32_t)codePoint, e->code);
  return s.ExtractStringStorage();
}

extern "C" bool TextEncodingEquals(RuntimeObject* self, RuntimeObject* other) {
  if (self == other) return true;
  if (!self || !other) return false;
  return Fields(self)->code == Fields(other)->code;
}
