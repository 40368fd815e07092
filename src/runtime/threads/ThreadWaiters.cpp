#include "runtime/threads/ThreadWaiters.h"

namespace {

bool Queued(ThreadWaiters* waiters, ThreadRecord* record) {
  for (uint32_t i = 0; i < waiters->Count(); ++i)
    if ((*waiters)[i] == record) return true;
  return false;
}

void Remove(ThreadWaiters* waiters, ThreadRecord* record) {
  for (uint32_t i = 0; i < waiters->Count(); ++i)
    if ((*waiters)[i] == record) {
      waiters->RemoveAt(i);
      return;
    }
}

void Suspend(ThreadRecord* me) {
  me->mSuspendCount++;
  me->mStateBits |= kThreadWaitingBit;
  ThreadYield();
}

}  // namespace

void ThreadWaitersBlockCurrent(ThreadWaiters* waiters) {
  ThreadRecord* me = ThreadCurrentRecord();
  if (!waiters || !me) return;
  waiters->Append(me);
  Suspend(me);
  // A Resume from another thread may have ended the wait: a later wake-up
  // must not find (and lower the count of) a thread that no longer waits.
  Remove(waiters, me);
}

void ThreadWaitersBlockCurrentUntilWoken(ThreadWaiters* waiters) {
  ThreadRecord* me = ThreadCurrentRecord();
  if (!waiters || !me) return;
  waiters->Append(me);
  do {
    // Before start-up gave the threads their slots nothing can wake it.
    if (ThreadSlotCount() == 0) {
      Remove(waiters, me);
      return;
    }
    Suspend(me);
  } while (Queued(waiters, me));
}

ThreadRecord* ThreadWaitersWakeFirst(ThreadWaiters* waiters) {
  if (!waiters || waiters->Count() == 0) return nullptr;
  ThreadRecord* first = (*waiters)[0];
  waiters->RemoveAt(0);
  if (first->mSuspendCount > 0) first->mSuspendCount--;
  return first;
}

void ThreadClearCurrentWaiting() {
  if (ThreadRecord* me = ThreadCurrentRecord()) me->mStateBits &= ~(uint32_t)kThreadWaitingBit;
}
