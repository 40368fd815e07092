// An owning reference to a runtime object, as `string` is to a text record:
// it holds one reference (the object's refCount) for as long as it lives.
//
//   ObjectRef held(o);                  // shares o: one reference more
//   ObjectRef made = ObjectRef::Adopt(RuntimeNewObject(c));  // takes over the new one
//   ObjectRef copy = held;              // one more; moving adds none
//   return held.Extract();              // hands compiled code a reference of its own
//   RuntimeObject* raw = held.Release(); // gives the held reference away; held is null
//
// Null is a valid, empty reference. Assignment stores the new object before
// it lets the old one go, so whatever the old one's destructor reaches sees
// the new value. The object model's lifetime code itself counts by hand.
#pragma once
#include <cstddef>

#include "objects/RuntimeObject.h"

class ObjectRef {
 public:
  constexpr ObjectRef() : mObject(nullptr) {}
  constexpr ObjectRef(std::nullptr_t) : mObject(nullptr) {}
  // Shares the object: adds one reference (the caller keeps its own).
  explicit ObjectRef(RuntimeObject* object) : mObject(object) { RuntimeLockObject(object); }
  ObjectRef(const ObjectRef& other) : ObjectRef(other.mObject) {}
  ObjectRef(ObjectRef&& other) noexcept : mObject(other.mObject) { other.mObject = nullptr; }
  ~ObjectRef() { RuntimeUnlockObject(mObject); }

  // Takes over one reference that the caller owned (none is added).
  static ObjectRef Adopt(RuntimeObject* object) {
    ObjectRef ref;
    ref.mObject = object;
    return ref;
  }

  ObjectRef& operator=(const ObjectRef& other) {
    RuntimeLockObject(other.mObject);
    Replace(other.mObject);
    return *this;
  }
  ObjectRef& operator=(ObjectRef&& other) noexcept {
    if (this != &other) {
      RuntimeObject* object = other.mObject;
      other.mObject = nullptr;
      Replace(object);
    }
    return *this;
  }

  // Lets the object go (the reference is null before the object is unlocked).
  void Reset() { Replace(nullptr); }

  // The object without adding a reference (null when empty).
  RuntimeObject* Get() const { return mObject; }
  RuntimeObject* operator->() const { return mObject; }
  explicit operator bool() const { return mObject != nullptr; }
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
  // Gives the held reference to the caller and becomes null.
  RuntimeObject* Release() {
    RuntimeObject* object = mObject;
    mObject = nullptr;
    return object;
  }

  friend bool operator==(const ObjectRef& a, const ObjectRef& b) { return a.mObject == b.mObject; }
  friend bool operator!=(const ObjectRef& a, const ObjectRef& b) { return a.mObject != b.mObject; }

 private:
  // Stores object (whose reference is already counted), then unlocks the old.
  void Replace(RuntimeObject* object) {
    RuntimeObject* old = mObject;
    mObject = object;
    RuntimeUnlockObject(old);
  }

  RuntimeObject* mObject;
};
