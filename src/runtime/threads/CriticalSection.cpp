/*
 * A re-entrant lock for the runtime's threads, kept as an owner identity, a depth and a queue of
 * waiters. Entering blocks the calling thread in the queue while another thread owns the section;
 * the last leave frees it and wakes the first waiter.
 */
#include "objects/exceptions/ExceptionClasses.h"
#include "objects/exceptions/ExceptionRaise.h"
#include "runtime/threads/CriticalSection.h"

namespace {

CriticalSectionInstance* Fields(RuntimeObject* o) {
  return reinterpret_cast<CriticalSectionInstance*>(o);
}

bool Missing(RuntimeObject* o, int line) {
  if (o) return false;
  ThreadReportFailure(line, "cs");
  return true;
}

}  // namespace

extern "C" void CriticalSectionInitializer(RuntimeObject* cs) {
  if (Missing(cs, __LINE__)) return;
  CriticalSectionInstance* c = Fields(cs);
  c->depth = 0;
  c->owner = 0;
  c->waiters = new ThreadWaiters();
}

extern "C" void CriticalSectionFinalizer(RuntimeObject* cs) {
  if (Missing(cs, __LINE__)) return;
  CriticalSectionInstance* c = Fields(cs);
  c->owner = 0;
  delete c->waiters;
  c->waiters = nullptr;
}

extern "C" void criticalsection_enter(RuntimeObject* cs) {
  if (Missing(cs, __LINE__)) return;
  CriticalSectionInstance* c = Fields(cs);
  // Ownership is tested again after each wake, because a woken thread is not handed the section:
  // another may have entered first.
  uint32_t me = ThreadCurrentIdentity();
  while (c->depth > 0 && c->owner != me) ThreadWaitersBlockCurrent(c->waiters);
  ThreadClearCurrentWaiting();
  c->owner = me;
  c->depth++;
}

extern "C" bool CriticalSection_TryEnter(RuntimeObject* cs) {
  if (Missing(cs, __LINE__)) return false;
  CriticalSectionInstance* c = Fields(cs);
  uint32_t me = ThreadCurrentIdentity();
  if (c->depth > 0 && c->owner != me) return false;
  c->owner = me;
  c->depth++;
  return true;
}

extern "C" void criticalsection_leave(RuntimeObject* cs) {
  if (Missing(cs, __LINE__)) return;
  CriticalSectionInstance* c = Fields(cs);
  // Checked before the depth is touched, so a leave by the wrong thread raises and changes
  // nothing.
  if (c->owner != ThreadCurrentIdentity()) {
    RuntimeRaiseExceptionWithMessage(
        IllegalLockingExceptionClassDefinition(),
        string("The thread which Entered the CriticalSection must be the thread to Leave the "
               "CriticalSection"),
        2);
    return;
  }
  // Two enters need two leaves: depth goes 2, 1, 0, and the section is freed at 0.
  if (--c->depth > 0) return;
  c->owner = 0;
  if (ThreadWaitersWakeFirst(c->waiters)) ThreadYield();
}
