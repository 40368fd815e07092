// The dialect's Semaphore, CriticalSection and Mutex. They block a thread by
// raising its suspension count and queueing it, and wake it by lowering the
// count. A Mutex is a CriticalSection whose ownership also holds an
// exclusive lock on a file in the temporary folder, so that it excludes
// other processes too. Compiled code subclasses them: the layouts are fixed.
#pragma once
#include <stddef.h>
#include <stdint.h>

#include "objects/RuntimeObject.h"
#include "objects/classes/ObjectDefinition.h"
#include "runtime/threads/ThreadWaiters.h"

class MutexLockFile;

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

struct CriticalSectionInstance {
  RuntimeObject header;
  int32_t depth;
  ThreadRecord* owner;
  ThreadWaiters* waiters;
};
static_assert(offsetof(CriticalSectionInstance, depth) == 24, "CriticalSection layout");
static_assert(offsetof(CriticalSectionInstance, owner) == 28, "CriticalSection layout");
static_assert(offsetof(CriticalSectionInstance, waiters) == 32, "CriticalSection layout");
static_assert(sizeof(CriticalSectionInstance) == 36, "CriticalSection layout");

struct MutexInstance {
  CriticalSectionInstance section;
  MutexLockFile* lockFile;  // names the lock file
  MutexLockFile* held;      // the lock file while this Mutex holds its lock, else nil
};
static_assert(offsetof(MutexInstance, lockFile) == 36, "Mutex layout");
static_assert(offsetof(MutexInstance, held) == 40, "Mutex layout");
static_assert(sizeof(MutexInstance) == 44, "Mutex layout");

ObjectDefinition* SemaphoreClassDefinition();
ObjectDefinition* CriticalSectionClassDefinition();
ObjectDefinition* MutexClassDefinition();

extern "C" {
void SemaphoreInitializer(RuntimeObject* semaphore);
void SemaphoreFinalizer(RuntimeObject* semaphore);
void Semaphore_Constructor(RuntimeObject* semaphore, int32_t initialCount);
void Semaphore_Signal(RuntimeObject* semaphore);
bool Semaphore_TrySignal(RuntimeObject* semaphore);
void semaphore_release(RuntimeObject* semaphore);

void CriticalSectionInitializer(RuntimeObject* cs);
void CriticalSectionFinalizer(RuntimeObject* cs);
void criticalsection_enter(RuntimeObject* cs);
bool CriticalSection_TryEnter(RuntimeObject* cs);
void criticalsection_leave(RuntimeObject* cs);

void MutexInitializer(RuntimeObject* mutex);
void MutexFinalizer(RuntimeObject* mutex);
void MutexContructor(RuntimeObject* mutex, stringStorage* name);
void MutexLock(RuntimeObject* mutex);
bool MutexTryLock(RuntimeObject* mutex);
void MutexUnlock(RuntimeObject* mutex);
}

// How long a thread that waits for a lock held elsewhere (another process,
// or another Mutex object of the same name) sleeps between its tries.
enum { kMutexRetryMs = 20 };
