// The dialect's Semaphore: blocks a thread by raising its suspension count
// and queueing it, and wakes it by lowering the count. Compiled code
// subclasses it: the layout is fixed.
#pragma once
#include <stddef.h>
#include <stdint.h>

#include "objects/core/RuntimeObject.h"
#include "objects/classes/ObjectDefinition.h"
#include "runtime/threads/ThreadWaiters.h"

struct SemaphoreInstance {
  RuntimeObject header;
  int32_t limit;  // the initial count
  int32_t count;
  ThreadWaiters* waiters;
};
static_assert(offsetof(SemaphoreInstance, limit) == 24, "Semaphore layout");
static_assert(offsetof(SemaphoreInstance, count) == 28, "Semaphore layout");
static_assert(offsetof(SemaphoreInstance, waiters) == 32, "Semaphore layout");
static_assert(sizeof(SemaphoreInstance) == 36, "Semaphore layout");

ObjectDefinition* SemaphoreClassDefinition();
extern const ClassSpec kSemaphoreClass;

extern "C" {
void SemaphoreInitializer(RuntimeObject* semaphore);
void SemaphoreFinalizer(RuntimeObject* semaphore);
void Semaphore_Constructor(RuntimeObject* semaphore, int32_t initialCount);
void Semaphore_Signal(RuntimeObject* semaphore);
bool Semaphore_TrySignal(RuntimeObject* semaphore);
void semaphore_release(RuntimeObject* semaphore);
}
