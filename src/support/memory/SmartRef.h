// A counted handle with separate reference and lock counts. The object is
// owned by a shared representation; a handle may also hold one lock, and an
// object asked to go while locked goes when its last lock does. Releasing
// the last reference deletes the representation through one drain, so that
// an object whose destructor releases further handles does not recurse.
#pragma once
#include <stdint.h>

struct SmartRefRep {
  void* object;  // owned; deleted through deleteObject
  int16_t refCount;
  int16_t lockCount;
  bool pendingDelete;  // delete the object as soon as no lock remains
  SmartRefRep* link;   // next representation awaiting deletion
  void (*deleteObject)(void* object);
};

struct SmartRefHandle {
  SmartRefRep* rep = nullptr;
  int16_t locked = 0;  // this handle holds one lock
};

void SmartRefLock(SmartRefHandle* h);
void SmartRefUnlock(SmartRefHandle* h);
void SmartRefRelease(SmartRefHandle* h);
void SmartRefDeleteRep(SmartRefRep* rep);
// Deletes the object now when no lock holds it, else when the last goes.
void SmartRefDeleteObject(SmartRefHandle* h);

template <typename T>
class SmartRef {
 public:
  SmartRef() = default;
  // Takes ownership of the object (null gives an empty handle).
  explicit SmartRef(T* object) {
    if (object)
      h.rep = new SmartRefRep{object, 1, 0, false, nullptr,
                              [](void* o) { delete static_cast<T*>(o); }};
  }
  SmartRef(const SmartRef& other) { Share(other); }
  SmartRef& operator=(const SmartRef& other) {
    if (this != &other) {
      SmartRefRelease(&h);
      Share(other);
    }
    return *this;
  }
  ~SmartRef() { SmartRefRelease(&h); }

  T* Get() const { return h.rep ? static_cast<T*>(h.rep->object) : nullptr; }
  T* operator->() const { return Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  void Lock() { SmartRefLock(&h); }
  void Unlock() { SmartRefUnlock(&h); }
  void Release() { SmartRefRelease(&h); }
  void DeleteObject() { SmartRefDeleteObject(&h); }
  const SmartRefRep* Rep() const { return h.rep; }

 private:
  void Share(const SmartRef& other) {
    h.rep = other.h.rep;
    h.locked = 0;
    if (h.rep) ++h.rep->refCount;
  }
  SmartRefHandle h;
};
