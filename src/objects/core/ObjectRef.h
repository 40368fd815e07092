// An owning reference to a runtime object, as `string` is to a text record:
// it holds one reference (the object's refCount) for as long as it lives
// (support/memory/CountedRef.h: copies add a reference, moves do not, Reset and the
// destructor let it go).
//
//   ObjectRef held(o);                  // shares o: one reference more
//   ObjectRef made = ObjectRef::Adopt(RuntimeNewObject(c));  // takes over the new one
//   ObjectRef copy = held;              // one more; moving adds none
//   return held.Extract();              // hands compiled code a reference of its own
//   RuntimeObject* raw = held.Release(); // gives the held reference away; held is null
//
// Null is a valid, empty reference. The object model's lifetime code itself
// counts by hand.
#pragma once
#include <cstddef>

#include "objects/core/RuntimeObject.h"
#include "support/memory/CountedRef.h"

struct ObjectCounting {
  static void Add(RuntimeObject* object) { RuntimeLockObject(object); }
  static void Drop(RuntimeObject* object) { RuntimeUnlockObject(object); }
};

class ObjectRef : public CountedRef<ObjectRef, RuntimeObject, ObjectCounting> {
 public:
  constexpr ObjectRef() = default;
  constexpr ObjectRef(std::nullptr_t) {}
  // Shares the object: adds one reference (the caller keeps its own).
  explicit ObjectRef(RuntimeObject* object) {
    RuntimeLockObject(object);
    mObject = object;
  }

  // The object seen as the instance record of its class.
  template <typename T>
  T* As() const {
    return reinterpret_cast<T*>(mObject);
  }

  // Adds a reference and returns the object (null when empty); the
  // reference keeps its own. Hands an object to compiled code.
  RuntimeObject* Extract() const {
    RuntimeLockObject(mObject);
    return mObject;
  }

  friend bool operator==(const ObjectRef& a, const ObjectRef& b) { return a.mObject == b.mObject; }
  friend bool operator!=(const ObjectRef& a, const ObjectRef& b) { return a.mObject != b.mObject; }
};
