// Strings in a chosen encoding for the tests of the text built-ins, and the
// fakes that stand in for the object model's arrays and variants.
#pragma once
#include <string.h>

#include <string>
#include <vector>

#include "builtins/StringArrays.h"
#include "builtins/VariantAccess.h"
#include "support/EncodingConversion.h"
#include "support/String.h"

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

// String arrays as plain vectors of records, installed while the fake lives.
class FakeStringArrays {
 public:
  struct Array {
    std::vector<stringStorage*> items;
  };

  FakeStringArrays() { SetStringArrayAccess(&kAccess); }
  ~FakeStringArrays() { SetStringArrayAccess(nullptr); }

  static Array* Make(const std::vector<string>& items) {
    Array* a = static_cast<Array*>(Create((int32_t)items.size()));
    for (size_t i = 0; i < items.size(); i++) Store(a, (int32_t)i, items[i].Storage());
    return a;
  }
  // The elements as UTF-8 joined with "|"; frees the array.
  static std::string Consume(void* array) {
    Array* a = static_cast<Array*>(array);
    std::string out;
    for (size_t i = 0; i < a->items.size(); i++) {
      if (i) out += "|";
      out += Utf8(string(a->items[i]));
    }
    Free(a);
    return out;
  }
  static uint32_t EncodingOf(void* array, int32_t i) {
    return string(static_cast<Array*>(array)->items[(size_t)i]).Encoding();
  }
  static void Free(Array* a) {
    for (stringStorage* s : a->items) RuntimeUnlockString(s);
    delete a;
  }

 private:
  static void* Create(int32_t count) {
    Array* a = new Array;
    a->items.assign((size_t)count, nullptr);
    return a;
  }
  static void Store(void* array, int32_t i, stringStorage* value) {
    stringStorage*& slot = static_cast<Array*>(array)->items[(size_t)i];
    RuntimeLockString(value);
    RuntimeUnlockString(slot);
    slot = value;
  }
  static int32_t UpperBound(void* array) {
    return (int32_t)static_cast<Array*>(array)->items.size() - 1;
  }
  static stringStorage* Load(void* array, int32_t i) {
    return RuntimeLockString(static_cast<Array*>(array)->items[(size_t)i]);
  }
  static constexpr StringArrayAccess kAccess = {Create, Store, UpperBound, Load};
};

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
