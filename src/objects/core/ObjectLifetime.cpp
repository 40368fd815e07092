// Creation, reference counting and destruction of objects, and the list of
// live objects. Everything here runs on the one thread that holds the
// runtime's baton, so counts are plain integers.
#include <string.h>
#include <vector>

#include "objects/core/RuntimeObject.h"
#include "objects/core/RuntimeExceptionRaise.h"
#include "objects/core/WeakReferences.h"
#include "support/report/FailureReport.h"
#include "support/memory/Memory.h"
#include "support/memory/MemoryPools.h"

namespace {

RuntimeObject* gLiveHead;
uint32_t gLiveCount;
uint32_t gLiveListChanges;  // counts every addition and removal
ObjectRoutine gDestroyedHook;
bool gDestroyInProgress;
bool gTimersSuspended;

// Objects whose memory waits for the outermost destruction to finish, so
// that no finalizer runs inside another. Freed last in, first out. Made on
// the first nested destruction: the common release never touches it.
std::vector<RuntimeObject*>* gPendingFree;

// A block always holds at least the header, whatever size the class claims.
inline int32_t BlockSize(const RuntimeClass* c) {
  return c->instanceSize > (int32_t)sizeof(RuntimeObject) ? c->instanceSize
                                                          : (int32_t)sizeof(RuntimeObject);
}

// The class the last object was made of: a class record lives as long as
// the process, so once known it stays known, and most objects are made of
// the class made last. Whether an initializer runs for its objects is
// worked out once for it, from its own initializer and those of the
// classes above it: a class's record is filled in when it is made, before
// its first object, and the classes above it never change once a class
// below them exists. Its own initializer is compared at every object all
// the same, so that a class whose initializer is set after its first
// objects is seen.
const RuntimeClass* gLastMadeClass;
ObjectRoutine gLastMadeOwnInitializer;
bool gLastMadeRunsInitializers;
// Whether no class above the last made class has a destructor or a
// finalizer: its objects, most of those released, then end with their
// memory, once the class's own two routines are seen still unset.
bool gLastMadeAncestorsEndPlainly;
// The one end routine of the last made class's whole chain, when it has
// exactly one (a field of a record set, made and released for every value
// read, has one): whether it is a destructor, and the class's own two
// routines when it was seen, so that a change of them is noticed.
ObjectRoutine gLastMadeOnlyRoutine;
bool gLastMadeOnlyIsDestructor;
ObjectRoutine gLastMadeOwnDestructor, gLastMadeOwnFinalizer;

bool ChainHasInitializer(const RuntimeClass* c) {
  for (; c; c = c->superClass)
    if (c->initializer) return true;
  return false;
}

// The chain's only end routine, or null when it has none or several.
ObjectRoutine OnlyEndRoutine(const RuntimeClass* c, bool* isDestructor) {
  ObjectRoutine only = nullptr;
  for (; c; c = c->superClass) {
    for (ObjectRoutine r : {c->destructor, c->finalizer}) {
      if (!r) continue;
      if (only) return nullptr;
      only = r;
      *isDestructor = r == c->destructor;
    }
  }
  return only;
}

bool ChainHasEndRoutine(const RuntimeClass* c) {
  for (; c; c = c->superClass)
    if (c->destructor || c->finalizer) return true;
  return false;
}

// Zeroes the n bytes at p. Instance data is mostly a few words: a run of
// word stores costs less than a call into the C library for them, and the
// switch jumps into the run at the count of words, so that no store is
// followed by a test of the count (a loop would be, and the compiler would
// turn it back into that call).
inline void ZeroFields(void* p, size_t n) {
  if (n > 64) {
    memset(p, 0, n);
    return;
  }
  unsigned char* b = (unsigned char*)p;
  const uint32_t zero = 0;
#define QN_ZERO_WORD(i) \
  case i + 1:           \
    memcpy(b + 4 * i, &zero, 4); [[fallthrough]]
  switch (n >> 2) {
    QN_ZERO_WORD(15); QN_ZERO_WORD(14); QN_ZERO_WORD(13); QN_ZERO_WORD(12);
    QN_ZERO_WORD(11); QN_ZERO_WORD(10); QN_ZERO_WORD(9); QN_ZERO_WORD(8);
    QN_ZERO_WORD(7); QN_ZERO_WORD(6); QN_ZERO_WORD(5); QN_ZERO_WORD(4);
    QN_ZERO_WORD(3); QN_ZERO_WORD(2); QN_ZERO_WORD(1); QN_ZERO_WORD(0);
    default:
      break;
  }
#undef QN_ZERO_WORD
  for (size_t i = n & ~(size_t)3; i < n; ++i) b[i] = 0;
}

inline void AddToLiveList(RuntimeObject* o) {
  gLiveListChanges++;
  o->prevLive = nullptr;
  if (gLiveHead) gLiveHead->prevLive = o;
  o->nextLive = gLiveHead;
  gLiveHead = o;
}

inline void RemoveFromLiveList(RuntimeObject* o) {
  gLiveListChanges++;
  if (o->prevLive) o->prevLive->nextLive = o->nextLive;
  if (o->nextLive) o->nextLive->prevLive = o->prevLive;
  if (gLiveHead == o) gLiveHead = o->nextLive;
  o->prevLive = o->nextLive = nullptr;
}

// The private handler table, the live list and the memory: the last of
// every object's end, once nothing more runs for it. The block goes back
// to its pool's list without a call when it is a pool's size.
inline void ReleaseMemory(RuntimeObject* o, RuntimeClass* cls) {
  // An object that got handlers of its own carries a private copy of the
  // class's table.
  if (o->eventHandlers && (!cls || o->eventHandlers != cls->eventTable)) OSfree(o->eventHandlers);
  RemoveFromLiveList(o);
  int32_t size = cls ? BlockSize(cls) : (int32_t)sizeof(RuntimeObject);
  if (!GivePooledBlock(o, size)) OSfreelen(o, size);
  gLiveCount--;
}

// Finalizers, the destroyed hook, then the memory: the end of an object
// whose destructors have run.
inline void FreeObject(RuntimeObject* o) {
  RuntimeWeakObjectEnds(o);
  RuntimeClass* cls = o->runtimeClass;
  for (RuntimeClass* c = cls; c; c = c->superClass)
    if (c->finalizer) c->finalizer(o);
  if (gDestroyedHook) gDestroyedHook(o);
  ReleaseMemory(o, cls);
}

// Frees the objects that waited for the outermost destruction to end.
inline void FreePendingObjects() {
  if (!gPendingFree) return;
  while (!gPendingFree->empty()) {
    RuntimeObject* next = gPendingFree->back();
    gPendingFree->pop_back();
    FreeObject(next);
  }
}

// Runs the destructors, then frees the object, unless an outer destruction
// is at work: then the object waits for it in the pending list. Kept apart
// from the common release (RuntimeDestroyObject), which it would otherwise
// burden with its own setting up.
__attribute__((noinline)) void DestroyWithRoutines(RuntimeObject* o) {
  // The flag is raised before the destructors run, so that an object that
  // a destructor releases is queued too: no memory is given back and no
  // finalizer runs while an outer destructor is still at work.
  bool outermost = !gDestroyInProgress;
  gDestroyInProgress = true;
  // Weak slots let go as the end begins: no one reaches the object through
  // them while its destructors run or it waits to be freed.
  RuntimeWeakObjectEnds(o);
  for (RuntimeClass* c = o->runtimeClass; c; c = c->superClass)
    if (c->destructor) c->destructor(o);
  if (!outermost) {
    if (!gPendingFree) gPendingFree = new std::vector<RuntimeObject*>();
    gPendingFree->push_back(o);
    return;
  }
  FreeObject(o);
  FreePendingObjects();
  gDestroyInProgress = false;
}

// DestroyWithRoutines for an object whose chain has one end routine,
// released outside any other destruction, with no weak slot and no
// destroyed hook: the same steps in the same order, without the walks
// for routines it does not have. Whatever the routine sets going (a weak
// slot to it, the hook, objects it releases) is dealt with as there.
inline __attribute__((always_inline)) void DestroyWithOneRoutine(RuntimeObject* o, RuntimeClass* cls) {
  gDestroyInProgress = true;
  gLastMadeOnlyRoutine(o);
  if (gLastMadeOnlyIsDestructor) {
    RuntimeWeakObjectEnds(o);
  }
  if (gDestroyedHook) gDestroyedHook(o);
  ReleaseMemory(o, cls);
  FreePendingObjects();
  gDestroyInProgress = false;
}

}  // namespace

void RuntimeRunInitializers(RuntimeClass* c, RuntimeObject* o) {
  if (!c) return;
  RuntimeRunInitializers(c->superClass, o);
  if (c->initializer) c->initializer(o);
}

extern "C" RuntimeObject* RuntimeNewObject(RuntimeClass* c) {
  // A record the runtime never made is treated as no class: its fields
  // would be read from wherever the pointer leads.
  if (!c || c != gLastMadeClass || c->initializer != gLastMadeOwnInitializer) {
    if (!RuntimeIsKnownClass(c)) {
      RaiseRuntimeExceptionNamed("NilObjectException");
      return nullptr;
    }
    gLastMadeClass = c;
    gLastMadeOwnInitializer = c->initializer;
    gLastMadeRunsInitializers = ChainHasInitializer(c);
    gLastMadeAncestorsEndPlainly = !ChainHasEndRoutine(c->superClass);
    gLastMadeOnlyRoutine = OnlyEndRoutine(c, &gLastMadeOnlyIsDestructor);
    gLastMadeOwnDestructor = c->destructor;
    gLastMadeOwnFinalizer = c->finalizer;
  }
  if (c->isAnInterface) QNReportAssertion(__FILE__, __LINE__, "!parent->isAnInterface");
  int32_t size = BlockSize(c);
  // Most objects are small: a block from its pool's list without a call.
  RuntimeObject* o = (RuntimeObject*)TakePooledBlock(size);
  if (!o) o = (RuntimeObject*)OSalloclen(size, kMemFullReturnNull);
  if (!o) {
    RaiseRuntimeExceptionNamed("NilObjectException");
    return nullptr;
  }
  gLiveCount++;
  // Every header field is set below; the fields after it start zeroed.
  ZeroFields(o + 1, (size_t)size - sizeof(RuntimeObject));
  AddToLiveList(o);
  o->runtimeClass = c;
  o->methodTable = c->methodTable;
  o->eventHandlers = c->eventTable;
  o->refCount = 1;
  // Most classes have no initializer anywhere in their chain.
  if (gLastMadeRunsInitializers) RuntimeRunInitializers(c, o);
  return o;
}

extern "C" RuntimeObject* CreateInstance(RuntimeClass* c) { return RuntimeNewObject(c); }

extern "C" void RuntimeLockObject(RuntimeObject* o) {
  if (o && o->refCount != 0) o->refCount++;
}

// Most releases only count down: the destruction stays out of line, so that
// they do not pay for its setting up.
extern "C" void RuntimeUnlockObject(RuntimeObject* o) {
  if (!o || o->refCount <= 0) return;
  if (--o->refCount == 0) RuntimeDestroyObject(o);
}

extern "C" void RuntimeLockUnlockObjects(RuntimeObject* newObject, RuntimeObject* oldObject) {
  if (newObject == oldObject) return;
  RuntimeLockObject(newObject);
  RuntimeUnlockObject(oldObject);
}

__attribute__((noinline)) void RuntimeDestroyObject(RuntimeObject* o) {
  // Most objects have neither destructors nor finalizers, and most die
  // outside any other destruction: one walk up the classes finds that, and
  // the memory goes back at once.
  if (!gDestroyInProgress && !gDestroyedHook && !gRuntimeWeaklyNamedObjects) {
    RuntimeClass* cls = o->runtimeClass;
    bool plain = !cls || (cls == gLastMadeClass
                              ? gLastMadeAncestorsEndPlainly && !cls->destructor && !cls->finalizer
                              : !ChainHasEndRoutine(cls));
    if (plain) {
      ReleaseMemory(o, cls);
      return;
    }
    if (cls == gLastMadeClass && gLastMadeOnlyRoutine && cls->destructor == gLastMadeOwnDestructor &&
        cls->finalizer == gLastMadeOwnFinalizer) {
      DestroyWithOneRoutine(o, cls);
      return;
    }
  }
  DestroyWithRoutines(o);
}

void RuntimeLiveObjectListAdd(RuntimeObject* o) {
  if (!o) {
    QNReportAssertion(__FILE__, __LINE__, "objToAdd");
    return;
  }
  AddToLiveList(o);
}

void RuntimeLiveObjectListRemove(RuntimeObject* o) {
  if (!o) {
    QNReportAssertion(__FILE__, __LINE__, "objToRemove");
    return;
  }
  RemoveFromLiveList(o);
}

RuntimeObject* RuntimeFirstLiveObject() { return gLiveHead; }
uint32_t RuntimeLiveObjectCount() { return gLiveCount; }
uint32_t RuntimeLiveObjectListChanges() { return gLiveListChanges; }
void RuntimeSetObjectDestroyedHook(ObjectRoutine hook) { gDestroyedHook = hook; }
RuntimeClass* RuntimeObjectGetClass(RuntimeObject* o) { return o ? o->runtimeClass : nullptr; }
void RuntimeSuspendTimers() { gTimersSuspended = true; }
void RuntimeResumeTimers() { gTimersSuspended = false; }
bool RuntimeTimersSuspended() { return gTimersSuspended; }
