// Strings in a chosen encoding for the tests of the text built-ins, String
// arrays of the object model, and the fake that stands in for its variants.
#pragma once
#include <string.h>

#include <string>
#include <vector>

#include "builtins/text/VariantAccess.h"
#include "objects/core/RuntimeArray.h"
#include "support/strings/EncodingConversion.h"
#include "support/strings/String.h"

enum TestEncoding { kA = 1, kU8 = 2, kU16 = 4, kAll = 7 };

inline uint32_t EncodingValue(TestEncoding e) {
  return e == kA ? kEncodingASCII : e == kU8 ? kEncodingUTF8 : kEncodingUTF16;
}

inline const char* EncodingName(TestEncoding e) {
  return e == kA ? "ASCII" : e == kU8 ? "UTF-8" : "UTF-16";
}

// The UTF-8 text in the encoding (null stays the nil string).
inline string In(const char* utf8, TestEncoding e) {
  if (!utf8) return string();
  string s(utf8, (int32_t)strlen(utf8), e == kA ? kEncodingASCII : kEncodingUTF8);
  return e == kU16 ? ConvertEncoding(s, kEncodingUTF16) : s;
}

// The text of a string as UTF-8 bytes.
inline std::string Utf8(const string& s) {
  string t = s.Encoding() == kEncodingUTF16 ? ConvertEncoding(s, kEncodingUTF8) : s;
  return std::string(t.CString(), (size_t)t.Length());
}

// Takes over the reference an entry point returned.
inline std::string Utf8(stringStorage* s) { return Utf8(string::Adopt(s)); }

// A String array of the object model holding the strings, built through
// the array's own element setter; one reference for the caller.
inline RuntimeArray* StringArrayOf(const std::vector<string>& items) {
  typedef void (*Set)(RuntimeArray*, stringStorage*, int32_t);
  RuntimeArray* a = CreateArray(1, kArrayKindString, (int32_t)items.size() - 1);
  Set set = reinterpret_cast<Set>(a->descriptor->slot[kArraySlotSet]);
  for (size_t i = 0; i < items.size(); i++) set(a, items[i].Storage(), (int32_t)i);
  return a;
}

// Whether a is a one-dimensional String array as CreateArray makes them.
inline bool IsStringArray(RuntimeArray* a) {
  RuntimeArray* model = CreateArray(1, kArrayKindString, -1);
  bool same = a && a->dimensions == 1 && a->descriptor == model->descriptor;
  RuntimeUnlockArray(model);
  return same;
}

inline stringStorage* ElementOf(RuntimeArray* a, int32_t i) {
  return static_cast<stringStorage**>(a->data)[i];
}

// The elements as UTF-8 joined with "|"; gives up the caller's reference.
inline std::string ConsumeStringArray(RuntimeArray* a) {
  if (!IsStringArray(a)) return "<not a String array>";
  std::string out;
  for (int32_t i = 0; i <= a->ubound[0]; i++) {
    if (i) out += "|";
    out += Utf8(string(ElementOf(a, i)));
  }
  RuntimeUnlockArray(a);
  return out;
}

// Variants as a kind code and a value, installed while the fake lives.
class FakeVariants {
 public:
  struct Variant {
    int32_t type;
    double number;
    string text;
  };

  FakeVariants() { SetVariantAccess(&kAccess); }
  ~FakeVariants() { SetVariantAccess(nullptr); }

 private:
  static int32_t Type(void* v) { return static_cast<Variant*>(v)->type; }
  static double Number(void* v) { return static_cast<Variant*>(v)->number; }
  static stringStorage* Text(void* v) { return static_cast<Variant*>(v)->text.ExtractStringStorage(); }
  static constexpr VariantAccess kAccess = {Type, Number, Text};
};
