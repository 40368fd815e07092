#include "objects/exceptions/ExceptionClasses.h"
#include "objects/exceptions/ExceptionRaise.h"
#include "runtime/threads/Semaphore.h"

namespace {

SemaphoreInstance* Fields(RuntimeObject* o) { return reinterpret_cast<SemaphoreInstance*>(o); }

bool Missing(RuntimeObject* o, int line) {
  if (o) return false;
  ThreadReportFailure(line, "semaphore");
  return true;
}

void RaiseLocking(const char* message, int32_t errorNumber) {
  RuntimeRaiseExceptionWithMessage(IllegalLockingExceptionClassDefinition(), string(message),
                                   errorNumber);
}

}  // namespace

extern "C" void SemaphoreInitializer(RuntimeObject* semaphore) {
  if (Missing(semaphore, __LINE__)) return;
  SemaphoreInstance* s = Fields(semaphore);
  s->limit = 1;
  s->count = 1;
  s->waiters = new ThreadWaiters();
}

extern "C" void SemaphoreFinalizer(RuntimeObject* semaphore) {
  if (Missing(semaphore, __LINE__)) return;
  delete Fields(semaphore)->waiters;
  Fields(semaphore)->waiters = nullptr;
}

extern "C" void Semaphore_Constructor(RuntimeObject* semaphore, int32_t initialCount) {
  if (Missing(semaphore, __LINE__)) return;
  if (initialCount <= 0) {
    RaiseLocking("Illegal initialCount for the Semaphore.", 1);
    return;
  }
  Fields(semaphore)->limit = initialCount;
  Fields(semaphore)->count = initialCount;
}

extern "C" void Semaphore_Signal(RuntimeObject* semaphore) {
  if (Missing(semaphore, __LINE__)) return;
  SemaphoreInstance* s = Fields(semaphore);
  // A negative count is the number of waiters. A Release hands its unit
  // to the first of them, so a waiter passes only when a Release took it
  // off the queue (it does not count again); a Resume does not let it in.
  if (--s->count < 0) ThreadWaitersBlockCurrentUntilWoken(s->waiters);
  ThreadClearCurrentWaiting();
}

extern "C" bool Semaphore_TrySignal(RuntimeObject* semaphore) {
  if (Missing(semaphore, __LINE__)) return false;
  SemaphoreInstance* s = Fields(semaphore);
  if (s->count - 1 < 0) return false;
  s->count--;
  return true;
}

extern "C" void semaphore_release(RuntimeObject* semaphore) {
  if (Missing(semaphore, __LINE__)) return;
  SemaphoreInstance* s = Fields(semaphore);
  if (++s->count > s->limit) {
    s->count = s->limit;
    RaiseLocking("Called Semaphore.Release too many times.", 0);
    return;
  }
  if (ThreadWaitersWakeFirst(s->waiters)) ThreadYield();
}
