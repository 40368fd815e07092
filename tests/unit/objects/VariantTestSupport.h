// Boxes and a stand-in Date class for the variant tests.
#pragma once
#include <functional>
#include <string>

#include "ObjectTestSupport.h"
#include "objects/core/ObjectRef.h"
#include "objects/variants/VariantBoxes.h"
#include "objects/variants/VariantConversion.h"
#include "objects/variants/VariantDateServices.h"

// A variant maker for tables: boxes a value, one reference.
typedef std::function<RuntimeObject*()> VariantMaker;

// The value is captured when the table is built but boxed only when the maker is called, so a row
// can be run more than once.
inline VariantMaker Int(int32_t v) { return [v] { return intToVariant(v); }; }
inline VariantMaker UInt(uint32_t v) { return [v] { return uintToVariant(v); }; }
inline VariantMaker Dbl(double v) { return [v] { return doubleToVariant(v); }; }
inline VariantMaker Bool(bool v) { return [v] { return booleanToVariant(v); }; }
inline VariantMaker Col(uint32_t v) { return [v] { return colorToVariant(v); }; }
// Only the pointer is captured: the characters must outlive the maker, as a literal's do. The
// temporary string lasts until stringToVariant has returned.
inline VariantMaker Str(const char* v) {
  return [v] { return stringToVariant(string(v).Storage()); };
}
inline VariantMaker Nil() { return [] { return (RuntimeObject*)nullptr; }; }

inline std::string TextOf(RuntimeObject* v) {
  // Adopt takes over the storage that variantToString hands out, so it is let go when s ends. The
  // explicit length keeps any zero byte inside the text.
  string s = string::Adopt(variantToString(v));
  return s.IsEmpty() ? std::string() : std::string(s.CString(), (size_t)s.Length());
}

// A Date made of its total seconds alone, installed while it lives.
struct FakeDate {
  // Must stay first: the services below cast a RuntimeObject pointer straight to a FakeDate.
  RuntimeObject header;
  double seconds;
};

inline ObjectDefinition* FakeDateDefinition() {
  static ObjectDefinition defn;
  // An empty class name marks the first call; later calls return the same filled definition.
  if (defn.className.IsEmpty()) {
    defn.className = string("FakeDate");
    defn.objectSize = (int32_t)sizeof(FakeDate);
  }
  return &defn;
}

class DateServicesInstalled {
 public:
  DateServicesInstalled() {
    // Static, because the pointer given to SetVariantDateServices is used after the constructor
    // has returned.
    static const VariantDateServices services = {
        FakeDateDefinition,
        [](RuntimeObject* d, int32_t) { return reinterpret_cast<FakeDate*>(d)->seconds; },
        [](RuntimeObject* d, int32_t, double s) { reinterpret_cast<FakeDate*>(d)->seconds = s; },
        [](RuntimeObject* a, RuntimeObject* b) -> int32_t {
          double x = reinterpret_cast<FakeDate*>(a)->seconds;
          double y = reinterpret_cast<FakeDate*>(b)->seconds;
          return x < y ? -1 : x > y ? 1 : 0;
        },
        [](RuntimeObject*) { return string("2001-02-03 04:05:06").ExtractStringStorage(); },
        [](stringStorage* text) {
          RuntimeObject* d = VariantNewDate(0);
          // Parsing is faked: the date gets the text's length as its seconds, so "abcd" gives 4.
          reinterpret_cast<FakeDate*>(d)->seconds = string(text).Length();
          return d;
        }};
    SetVariantDateServices(&services);
  }
  ~DateServicesInstalled() { SetVariantDateServices(nullptr); }
};

inline RuntimeObject* NewDate(double seconds) { return VariantNewDate(seconds); }
