// What each box gives when converted to another type, and its hash. A
// routine is called only on a box of its own class (through the class's
// member table), so self is never nil when compiled code follows the rules;
// a nil self still gives the zero value.
#include <stdio.h>
#include <string.h>

#include "objects/variants/VariantBoxes.h"
#include "objects/variants/VariantText.h"

namespace {

template <typename Box>
auto ValueOf(RuntimeObject* self) -> decltype(Box::value) {
  return self ? reinterpret_cast<Box*>(self)->value : decltype(Box::value)();
}

inline int32_t IntegerOf(RuntimeObject* self) { return ValueOf<VariantIntegerBox>(self); }
inline uint32_t UIntegerOf(RuntimeObject* self) { return ValueOf<VariantUIntegerBox>(self); }
inline stringStorage* StringOf(RuntimeObject* self) { return ValueOf<VariantStringBox>(self); }
inline double DoubleOf(RuntimeObject* self) { return ValueOf<VariantDoubleBox>(self); }
inline bool BooleanOf(RuntimeObject* self) { return ValueOf<VariantBooleanBox>(self) != 0; }
inline uint32_t ColorOf(RuntimeObject* self) { return ValueOf<VariantColorBox>(self); }

inline uint32_t RotateLeft16(uint32_t w) { return (w << 16) | (w >> 16); }

uint32_t HashOfWord(uint32_t w) { return WordHash(w); }

stringStorage* Text(const char* text) { return string(text).ExtractStringStorage(); }

}  // namespace

uint32_t FoldHash(const void* bytes, int32_t unitCount) {
  if (unitCount <= 0) return 0;
  uint32_t units[2] = {};
  int32_t n = unitCount > 2 ? 2 : unitCount;
  memcpy(units, bytes, (size_t)n * 4);
  uint32_t h = RotateLeft16(units[0]);
  for (int32_t i = n - 1; i >= 0; --i) h ^= units[i];
  return h;
}

namespace {

// A byte of text as the hash takes it: a-z as A-Z, and a byte from 0x80 up
// sign-extended. Without a branch, which mixed-case text would mispredict.
inline uint32_t HashUnit(const char* p) {
  uint32_t c = (uint32_t)(int32_t)(int8_t)*p;
  return c - ((uint32_t)(c - 'a' < 26u) << 5);
}

}  // namespace

// h = h * 31 + c for every byte; four bytes at a time as
// h * 31^4 + c0 * 31^3 + c1 * 31^2 + c2 * 31 + c3, which is the same modulo
// 2^32 and lets the four bytes be folded side by side.
uint32_t VariantStringHash(stringStorage* text) {
  uint32_t h = 0;
  // A record without text hashes as nil, which it equals.
  int32_t n = stringStorage::Length(text);
  const char* p = stringStorage::CString(text);
  const char* end = p + (n > 0 ? n : 0);
  for (; end - p >= 4; p += 4)
    h = h * (31u * 31u * 31u * 31u) + HashUnit(p) * (31u * 31u * 31u) + HashUnit(p + 1) * (31u * 31u) +
        HashUnit(p + 2) * 31u + HashUnit(p + 3);
  for (; p < end; ++p) h = h * 31u + HashUnit(p);
  return h;
}

extern "C" {

int32_t IntegerObjectToInteger(RuntimeObject* self) { return IntegerOf(self); }
bool IntegerObjectToBoolean(RuntimeObject* self) { return IntegerOf(self) != 0; }
double IntegerObjectToDouble(RuntimeObject* self) { return IntegerOf(self); }
uint32_t IntegerObjectToColor(RuntimeObject* self) { return (uint32_t)IntegerOf(self); }
stringStorage* IntegerObjectToString(RuntimeObject* self) {
  char text[16];
  snprintf(text, sizeof text, "%ld", (long)IntegerOf(self));
  return Text(text);
}
uint32_t IntegerObjectHash(RuntimeObject* self) { return HashOfWord((uint32_t)IntegerOf(self)); }

int32_t UnsignedIntegerObjectToInteger(RuntimeObject* self) { return (int32_t)UIntegerOf(self); }
bool UnsignedIntegerObjectToBoolean(RuntimeObject* self) { return UIntegerOf(self) != 0; }
double UnsignedIntegerObjectToDouble(RuntimeObject* self) { return UIntegerOf(self); }
uint32_t UnsignedIntegerObjectToColor(RuntimeObject* self) { return UIntegerOf(self); }
stringStorage* UnsignedIntegerObjectToString(RuntimeObject* self) {
  return VariantUnsignedText(UIntegerOf(self)).ExtractStringStorage();
}
uint32_t UnsignedIntegerObjectHash(RuntimeObject* self) { return HashOfWord(UIntegerOf(self)); }

int32_t StringObjectToInteger(RuntimeObject* self) {
  return RuntimeFloatToInt(VariantTextValue(StringOf(self)));
}
uint32_t StringObjectToUInteger(RuntimeObject* self) {
  return RuntimeFloatToUInt(VariantTextValue(StringOf(self)));
}
bool StringObjectToBoolean(RuntimeObject* self) {
  string text(StringOf(self));
  return text.Compare(string("true")) == 0 || text.Compare(string("1")) == 0;
}
double StringObjectToDouble(RuntimeObject* self) { return VariantTextValue(StringOf(self)); }
uint32_t StringObjectToColor(RuntimeObject* self) {
  string text(StringOf(self));
  // "&c" reads as "&h".
  if (text.Length() >= 2 && left(text, 2).Compare(string("&c")) == 0)
    text = string("&h") + mid(text, 2);
  return (uint32_t)RuntimeFloatToInt(VariantTextValue(text.Storage()));
}
stringStorage* StringObjectToString(RuntimeObject* self) {
  return RuntimeLockString(StringOf(self));
}
uint32_t StringObjectHash(RuntimeObject* self) { return VariantStringHash(StringOf(self)); }

int32_t DoubleObjectToInteger(RuntimeObject* self) { return RuntimeFloatToInt(DoubleOf(self)); }
uint32_t DoubleObjectToUInteger(RuntimeObject* self) { return RuntimeFloatToUInt(DoubleOf(self)); }
bool DoubleObjectToBoolean(RuntimeObject* self) { return DoubleOf(self) != 0; }
double DoubleObjectToDouble(RuntimeObject* self) { return DoubleOf(self); }
uint32_t DoubleObjectToColor(RuntimeObject* self) {
  return (uint32_t)RuntimeFloatToInt(DoubleOf(self));
}
stringStorage* DoubleObjectToString(RuntimeObject* self) {
  return VariantDoubleText(DoubleOf(self)).ExtractStringStorage();
}
uint32_t DoubleObjectHash(RuntimeObject* self) {
  double value = DoubleOf(self);
  return FoldHash(&value, 2);
}

int32_t BooleanObjectToInteger(RuntimeObject* self) { return BooleanOf(self) ? 1 : 0; }
bool BooleanObjectToBoolean(RuntimeObject* self) { return BooleanOf(self); }
double BooleanObjectToDouble(RuntimeObject* self) { return BooleanOf(self) ? 1.0 : 0.0; }
uint32_t BooleanObjectToColor(RuntimeObject* self) { return BooleanOf(self) ? 0xFFFFFFu : 0u; }
stringStorage* BooleanObjectToString(RuntimeObject* self) {
  return Text(BooleanOf(self) ? "True" : "False");
}
uint32_t BooleanObjectHash(RuntimeObject* self) { return BooleanOf(self) ? 1u : 0u; }

int32_t ColorObjectToInteger(RuntimeObject* self) { return (int32_t)ColorOf(self); }
bool ColorObjectToBoolean(RuntimeObject* self) { return ColorOf(self) != 0; }
double ColorObjectToDouble(RuntimeObject* self) { return (int32_t)ColorOf(self); }
uint32_t ColorObjectToColor(RuntimeObject* self) { return ColorOf(self); }
stringStorage* ColorObjectToString(RuntimeObject* self) {
  return VariantColorText(ColorOf(self)).ExtractStringStorage();
}
uint32_t ColorObjectHash(RuntimeObject* self) { return HashOfWord(ColorOf(self)); }

}  // extern "C"
