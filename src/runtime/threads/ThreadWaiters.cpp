#include "runtime/threads/ThreadWaiters.h"

namespace {

void Remove(ThreadWaiters* waiters, ThreadRecord* record) {
  for (uint32_t i = 0; i < waiters->Count(); ++i)
    if ((*waiters)[i] == record) {
      waiters->RemoveAt(i);
      return;
    }
}

}  // namespace

void ThreadWaitersBlockCurrent(ThreadWaiters* waiters) {
  ThreadRecord* me = ThreadCurrentRecord();
  if (!waiters || !me) return;
  waiters->Append(me);
  me->mSuspendCount++;
  me->mStateBits |= kThreadWaitingBit;
  ThreadYield();
  // A Resume from another thread may have ended the wait: a later wake-up
  // must not find (and lower the count of) a thread that no longer waits.
  Remove(waiters, me);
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
