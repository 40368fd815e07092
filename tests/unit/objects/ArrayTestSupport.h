// Calling array slots as compiled code does: through the array's own table
// with the slot's argument types.
#pragma once
#include <string>
#include <vector>

#include "ObjectTestSupport.h"
#include "objects/arrays/ArrayInternal.h"
#include "objects/core/RuntimeArray.h"

template <typename R, typename... A>
R CallSlot(RuntimeArray* a, int slot, A... args) {
  return ((R(*)(RuntimeArray*, A...))a->descriptor->slot[slot])(a, args...);
}

// Owns one reference to an array for the length of a test.
class ArrayRef {
 public:
  explicit ArrayRef(RuntimeArray* a = nullptr) : mArray(a) {}
  ~ArrayRef() { RuntimeUnlockArray(mArray); }
  ArrayRef(const ArrayRef&) = delete;
  ArrayRef& operator=(const ArrayRef&) = delete;
  RuntimeArray* operator->() const { return mArray; }
  RuntimeArray* get() const { return mArray; }

 private:
  RuntimeArray* mArray;
};

inline int32_t GetInt(RuntimeArray* a, int32_t i) {
  return CallSlot<int32_t>(a, kArraySlotGet, i);
}
inline void SetInt(RuntimeArray* a, int32_t v, int32_t i) {
  CallSlot<void>(a, kArraySlotSet, v, i);
}

// A 1-D array of a 32-bit-valued kind holding values.
inline RuntimeArray* IntArray(int32_t kind, const std::vector<int32_t>& values) {
  RuntimeArray* a = CreateArray(1, kind, (int32_t)values.size() - 1);
  for (size_t i = 0; i < values.size(); ++i) SetInt(a, values[i], (int32_t)i);
  return a;
}

inline std::vector<int32_t> IntContents(RuntimeArray* a) {
  std::vector<int32_t> v;
  for (int32_t i = 0; i <= a->ubound[0]; ++i) v.push_back(GetInt(a, i));
  return v;
}

// A string array holding texts (an empty text is stored as nil).
inline RuntimeArray* StringArray(const std::vector<std::string>& texts) {
  RuntimeArray* a = CreateArray(1, kArrayKindString, (int32_t)texts.size() - 1);
  for (size_t i = 0; i < texts.size(); ++i) {
    string s(texts[i].c_str());
    CallSlot<void>(a, kArraySlotSet, s.Storage(), (int32_t)i);
  }
  return a;
}

inline std::vector<std::string> StringContents(RuntimeArray* a) {
  std::vector<std::string> v;
  for (int32_t i = 0; i <= a->ubound[0]; ++i) {
    stringStorage* s = ((stringStorage**)a->data)[i];
    v.push_back(s ? stringStorage::CString(s) : "<nil>");
  }
  return v;
}
