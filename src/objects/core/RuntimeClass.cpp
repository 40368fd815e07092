// Run-time class records, the class list, and the class tests of compiled
// code (is-a, checked cast, interface method tables).
#include <string.h>

#include <unordered_set>

#include "objects/core/RuntimeObject.h"
#include "objects/core/RuntimeExceptionRaise.h"
#include "support/report/FailureReport.h"
#include "support/memory/Memory.h"

namespace {

RuntimeClass* gClassListHead;

// Every class record made, for RuntimeIsKnownClass; class records live as
// long as the process. Objects are mostly made of the class asked about
// last, which is answered without the set. (Dialect threads take turns, so
// neither needs a lock.)
std::unordered_set<const RuntimeClass*>& KnownClasses() {
  static auto* known = new std::unordered_set<const RuntimeClass*>();
  return *known;
}
const RuntimeClass* gLastKnownClass;

// Copies the base's entries into a new table, never past the new table's
// end: a smaller count is reported and only what fits is copied.
template <typename T>
void CopyBaseEntries(T* to, int32_t toCount, const T* from, int32_t fromCount,
                     const char* condition, int line) {
  if (toCount < fromCount) {
    if (condition) QNReportAssertion(__FILE__, line, condition);
    fromCount = toCount;
  }
  if (fromCount > 0) memcpy(to, from, sizeof(T) * (size_t)fromCount);
}

bool ClassNamed(const RuntimeClass* c, const char* name) {
  return c && c->className && string(c->className).Compare(string(name)) == 0;
}

bool ImplementsInterface(const RuntimeClass* c, const RuntimeClass* interfaceClass) {
  if (!c) return false;
  for (int32_t i = 0; i < c->interfaceCount; i++)
    if (c->interfaces[i].interfaceClass == interfaceClass) return true;
  return false;
}

bool InheritsFrom(const RuntimeClass* c, const RuntimeClass* target) {
  for (; c; c = c->superClass)
    if (c == target) return true;
  return false;
}

}  // namespace

RuntimeClass* RuntimeClassListHead() { return gClassListHead; }

extern "C" RuntimeClass* RuntimeNewClass(RuntimeClass* base, int32_t methodCount,
                                         int32_t interfaceCount, int32_t eventCount,
                                         int32_t memberCount, int32_t propertyCount) {
  // A negative count would make the block smaller than the header claims.
  if (methodCount < 0) methodCount = 0;
  if (interfaceCount < 0) interfaceCount = 0;
  if (eventCount < 0) eventCount = 0;
  if (memberCount < 0) memberCount = 0;
  if (propertyCount < 0) propertyCount = 0;
  // Counted in 64 bits: a block size beyond 32 bits would wrap to a small
  // block whose tables lie outside it. Such a class is memory that cannot
  // be had.
  int64_t wanted = kRuntimeClassFixedSize + 12 * (int64_t)interfaceCount +
                   8 * ((int64_t)methodCount + eventCount + memberCount) +
                   16 * (int64_t)propertyCount;
  int32_t size = (int32_t)wanted;
  RuntimeClass* c =
      wanted <= INT32_MAX ? (RuntimeClass*)OSalloc(size, kMemFullReturnNull) : nullptr;
  if (!c) {
    RaiseRuntimeExceptionNamed("NilObjectException");
    return nullptr;
  }
  memset(c, 0, (size_t)size);
  c->methodCount = methodCount;
  c->interfaceCount = interfaceCount;
  c->eventCount = eventCount;
  c->memberCount = memberCount;
  c->propertyCount = propertyCount;
  char* tables = (char*)c + kRuntimeClassFixedSize + 12 * interfaceCount;
  c->methodTable = (MethodEntry*)tables;
  c->eventTable = (EventEntry*)(tables + 8 * methodCount);
  c->memberTable = (MethodEntry*)(tables + 8 * (methodCount + eventCount));
  c->propertyTable = (PropertyEntry*)(tables + 8 * (methodCount + eventCount + memberCount));
  if (base) {
    CopyBaseEntries(c->methodTable, methodCount, base->methodTable, base->methodCount,
                    "out->methodCount >= base->methodCount", __LINE__);
    CopyBaseEntries(c->interfaces, interfaceCount, base->interfaces, base->interfaceCount,
                    "out->interfaceCount >= base->interfaceCount", __LINE__);
    CopyBaseEntries(c->eventTable, eventCount, base->eventTable, base->eventCount,
                    "out->eventCount >= base->eventCount", __LINE__);
    CopyBaseEntries(c->memberTable, memberCount, base->memberTable, base->memberCount, nullptr,
                    __LINE__);
    CopyBaseEntries(c->propertyTable, propertyCount, base->propertyTable, base->propertyCount,
                    "out->propertyCount >= base->propertyCount", __LINE__);
  }
  c->superClass = base;
  c->nextClass = gClassListHead;
  gClassListHead = c;
  KnownClasses().insert(c);
  return c;
}

bool RuntimeIsKnownClass(const RuntimeClass* c) {
  if (c && c == gLastKnownClass) return true;
  if (!c || KnownClasses().count(c) == 0) return false;
  gLastKnownClass = c;
  return true;
}

extern "C" MethodEntry* RuntimeNewVtable(int32_t count) {
  MethodEntry* table = count >= 0 && count <= INT32_MAX / 8
                           ? (MethodEntry*)OSalloc(8 * count, kMemFullReturnNull)
                           : nullptr;
  if (!table) RaiseRuntimeExceptionNamed("NilObjectException");
  return table;
}

extern "C" int32_t RuntimeObjectIsa(RuntimeObject* o, RuntimeClass* c) {
  if (!o) return 0;
  if (!c) return 1;
  if (c->isAnInterface) return ImplementsInterface(o->runtimeClass, c);
  return InheritsFrom(o->runtimeClass, c);
}

extern "C" RuntimeObject* RuntimeCheckCast(RuntimeObject* o, RuntimeClass* c) {
  if (!o) return nullptr;
  // A cast to no class at all is taken as a cast to anything; it adds a
  // reference like every successful cast, since callers release the result.
  bool ok = !c;
  if (!ok && c->isAnInterface) {
    ok = ImplementsInterface(o->runtimeClass, c);
  } else if (!ok) {
    ok = InheritsFrom(o->runtimeClass, c);
    // A generic automation object converts to any class declared directly
    // on the automation-object class.
    if (!ok && c->superClass)
      ok = ClassNamed(o->runtimeClass, "OLEObject") && ClassNamed(c->superClass, "OLEObject");
  }
  if (!ok) {
    RaiseRuntimeExceptionNamed("IllegalCastException");
    return nullptr;
  }
  RuntimeLockObject(o);
  return o;
}

extern "C" MethodEntry* RuntimeLookupInterfaceVtable(RuntimeObject* o,
                                                     RuntimeClass* interfaceClass) {
  if (!o || !interfaceClass) {
    RaiseRuntimeExceptionNamed("NilObjectException");
    return nullptr;
  }
  RuntimeClass* c = o->runtimeClass;
  if (interfaceClass->isAnInterface && c) {
    for (int32_t i = 0; i < c->interfaceCount; i++)
      if (c->interfaces[i].interfaceClass == interfaceClass) return c->interfaces[i].methodTable;
  }
  RaiseRuntimeExceptionNamed("IllegalCastException");
  return nullptr;
}
