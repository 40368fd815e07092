// The common part of the runtime's owning references (ObjectRef for its own
// objects, GObjectRef for the toolkit's): one counted reference, held for as
// long as the holder lives.
//
// Ref is the reference class built on it (what Adopt answers); Counting has
// static Add(T*) and Drop(T*), which take and let go of one reference and
// ignore null. Null is a valid, empty reference. Assignment stores the new
// object before it lets the old one go, so whatever the old one's
// destruction reaches sees the new value.
#pragma once

template <typename Ref, typename T, typename Counting>
class CountedRef {
 public:
  constexpr CountedRef() : mObject(nullptr) {}
  CountedRef(const CountedRef& other) : mObject(other.mObject) { Counting::Add(mObject); }
  CountedRef(CountedRef&& other) noexcept : mObject(other.mObject) { other.mObject = nullptr; }
  ~CountedRef() { Counting::Drop(mObject); }

  // Takes over one reference that the caller owned (none is added).
  static Ref Adopt(T* object) {
    Ref ref;
    static_cast<CountedRef&>(ref).mObject = object;
    return ref;
  }
  // Shares the object: one reference more (the caller keeps its own).
  static Ref Share(T* object) {
    Counting::Add(object);
    return Adopt(object);
  }

  CountedRef& operator=(const CountedRef& other) {
    Counting::Add(other.mObject);
    Replace(other.mObject);
    return *this;
  }
  CountedRef& operator=(CountedRef&& other) noexcept {
    if (this != &other) {
      T* object = other.mObject;
      other.mObject = nullptr;
      Replace(object);
    }
    return *this;
  }

  // Lets the object go (the reference is null before the object is).
  void Reset() { Replace(nullptr); }
  // Gives the held reference to the caller and becomes null.
  T* Release() {
    T* object = mObject;
    mObject = nullptr;
    return object;
  }

  // The object without adding a reference (null when empty).
  T* Get() const { return mObject; }
  T* operator->() const { return mObject; }
  explicit operator bool() const { return mObject != nullptr; }

 protected:
  // Stores object (whose reference is already counted), then drops the old.
  void Replace(T* object) {
    T* old = mObject;
    mObject = object;
    Counting::Drop(old);
  }

  T* mObject;
};
