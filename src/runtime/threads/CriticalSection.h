// The dialect's CriticalSection: a lock that its owning thread may enter
// again; other threads wait in its queue, their suspension count raised.
// Compiled code subclasses it: the layout is fixed.
#pragma once
#include <stddef.h>
#include <stdint.h>

#include "objects/core/RuntimeObject.h"
#include "objects/classes/ObjectDefinition.h"
#include "runtime/threads/ThreadWaiters.h"

struct CriticalSectionInstance {
  RuntimeObject header;
  int32_t depth;
  uint32_t owner;  // the owning thread's identity (ThreadRecord::mIdentity), 0 when free
  ThreadWaiters* waiters;
};
static_assert(offsetof(CriticalSectionInstance, depth) == 24, "CriticalSection layout");
static_assert(offsetof(CriticalSectionInstance, owner) == 28, "CriticalSection layout");
static_assert(offsetof(CriticalSectionInstance, waiters) == 32, "CriticalSection layout");
static_assert(sizeof(CriticalSectionInstance) == 36, "CriticalSection layout");

ObjectDefinition* CriticalSectionClassDefinition();
extern const ClassSpec kCriticalSectionClass;

extern "C" {
void CriticalSectionInitializer(RuntimeObject* cs);
void CriticalSectionFinalizer(RuntimeObject* cs);
void criticalsection_enter(RuntimeObject* cs);
bool CriticalSection_TryEnter(RuntimeObject* cs);
void criticalsection_leave(RuntimeObject* cs);
}
