/*
 * Answers questions about the program's live objects by position: a query finds the object at an
 * index and reads its address, class name or reference count. The object passed as self is stepped
 * over, so the module does not appear in its own listing. The last position found is remembered
 * together with the list's change counter, so a loop that moves up or down by one takes one step
 * per call instead of a walk from the head.
 */
#include "objects/introspection/RuntimeModule.h"

#include "objects/classes/DefinitionConverter.h"
#include "support/report/FailureReport.h"
#include "support/memory/Memory.h"

namespace {

const char kSource[] = "../Common/RuntimeDebug";

RuntimeObject* gInstance;

// The last position found in the live-object list, valid while the list
// has not changed since.
struct Position {
  int32_t index = -1;
  RuntimeObject* object = nullptr;
  RuntimeObject* self = nullptr;
  uint32_t changes = 0;
} gPosition;

// The list holds an object at one place only, so a single extra step is enough to get past self.
RuntimeObject* After(RuntimeObject* o, RuntimeObject* self) {
  o = o->nextLive;
  return o == self && o ? o->nextLive : o;
}

RuntimeObject* Before(RuntimeObject* o, RuntimeObject* self) {
  o = o->prevLive;
  return o == self && o ? o->prevLive : o;
}

RuntimeObject* Walk(RuntimeObject* self, int32_t index) {
  RuntimeObject* o = RuntimeFirstLiveObject();
  if (o == self && o) o = o->nextLive;
  for (int32_t i = 0; o && i < index; ++i) o = After(o, self);
  return o;
}

}  // namespace

// After index 5, asking for 6 or 4 steps once from the remembered object, while 9 walks from the
// head. A different self shifts the indexes, so it makes the remembered position useless.
RuntimeObject* RuntimeDebugObjectAt(RuntimeObject* self, int32_t index) {
  if (index < 0) return nullptr;
  Position& p = gPosition;
  bool valid = p.index >= 0 && p.self == self && p.changes == RuntimeLiveObjectListChanges();
  RuntimeObject* found;
  if (valid && index == p.index) found = p.object;
  else if (valid && p.object && index == p.index + 1) found = After(p.object, self);
  else if (valid && p.object && index == p.index - 1) found = Before(p.object, self);
  else found = Walk(self, index);
  p.index = index;
  // A miss is remembered too: the same index answers null at once, but its neighbours must walk.
  p.object = found;
  p.self = self;
  p.changes = RuntimeLiveObjectListChanges();
  return found;
}

extern "C" {

RuntimeObject* RuntimeDebugInstance() {
  // The module keeps no reference of its own: every caller gets one, and
  // the finalizer forgets the instance when the last one goes.
  if (gInstance) RuntimeLockObject(gInstance);
  else gInstance = DefinitionNewInstance(RuntimeModuleClassDefinition());
  return gInstance;
}

RuntimeObject* RuntimeDebugDestructor(RuntimeObject* object) {
  RuntimeObject* previous = gInstance;
  // Clearing this before the object goes keeps RuntimeDebugInstance from locking a dead instance.
  if (object && object == gInstance) gInstance = nullptr;
  return previous;
}

int32_t RuntimeDebugObjectCount(RuntimeObject* self) {
  uint32_t count = RuntimeLiveObjectCount();
  if (self && count > 0) count--;
  return (int32_t)count;
}

int32_t RuntimeDebugObjectID(RuntimeObject* self, int32_t index) {
  RuntimeObject* o = RuntimeDebugObjectAt(self, index);
  return o ? (int32_t)((uint32_t)(uintptr_t)o ^ kRuntimeObjectIDMix) : 0;
}

stringStorage* RuntimeDebugObjectClass(RuntimeObject* self, int32_t index) {
  RuntimeObject* o = RuntimeDebugObjectAt(self, index);
  if (!o) return nullptr;
  if (!o->runtimeClass) {
    RuntimeReportFailure(kFailureDialog, kErrorFailedAssertion, kSource, 175, "defn", nullptr);
    return nullptr;
  }
  if (!o->runtimeClass->className) {
    RuntimeReportFailure(kFailureDialog, kErrorFailedAssertion, kSource, 176, "defn->name",
                         nullptr);
    return nullptr;
  }
  return RuntimeLockString(o->runtimeClass->className);
}

int32_t RuntimeDebugObjectRefs(RuntimeObject* self, int32_t index) {
  RuntimeObject* o = RuntimeDebugObjectAt(self, index);
  return o ? o->refCount : 0;
}

}  // extern "C"
