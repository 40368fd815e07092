// Shared helpers of the text-encoding tests: owned references to objects
// and texts handed out by entry points, and property access through the
// run-time class as compiled code does it.
#pragma once
#include <string.h>

#include <string>

#include "builtins/encodings/TextEncoding.h"
#include "objects/core/RuntimeObject.h"
#include "support/strings/String.h"

// Owns one reference to an object (nil allowed).
class Ref {
 public:
  explicit Ref(RuntimeObject* o = nullptr) : mObject(o) {}
  ~Ref() { RuntimeUnlockObject(mObject); }
  Ref(const Ref&) = delete;
  Ref& operator=(const Ref&) = delete;
  RuntimeObject* get() const { return mObject; }
  TextEncodingObject* encoding() const { return reinterpret_cast<TextEncodingObject*>(mObject); }
  uint32_t code() const { return GetEncodingFromTEObject(mObject); }

 private:
  RuntimeObject* mObject;
};

// Takes over the reference that an entry point returned.
inline string Owned(stringStorage* record) { return string::Adopt(record); }

inline std::string Bytes(const string& s) { return std::string(s.CString(), (size_t)s.Length()); }
inline std::string Bytes(stringStorage* s) {
  return std::string(stringStorage::CString(s), (size_t)stringStorage::Length(s));
}

inline string Text(const char* bytes, uint32_t encoding) {
  return string(bytes, (int32_t)strlen(bytes), encoding);
}

// The property-table row of the object's class for the property's name.
inline const PropertyEntry* FindProperty(RuntimeObject* o, const char* name) {
  RuntimeClass* c = o->runtimeClass;
  std::string prefix = std::string(name) + "%";
  for (int32_t i = 0; i < c->propertyCount; ++i) {
    const char* text = stringStorage::CString(c->propertyTable[i].text);
    if (strncmp(text, prefix.c_str(), prefix.size()) == 0) return &c->propertyTable[i];
  }
  return nullptr;
}

// Reads a property through its row, as compiled code does.
template <typename R>
R ReadProperty(RuntimeObject* o, const char* name) {
  const PropertyEntry* p = FindProperty(o, name);
  if (!p) return R();
  return reinterpret_cast<R (*)(RuntimeObject*, int32_t)>(p->getter)(o, p->parameter);
}
