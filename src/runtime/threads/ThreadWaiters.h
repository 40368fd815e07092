// The queue of threads blocked in a Semaphore, CriticalSection or Mutex:
// a blocked thread has its suspension count raised and waits in the queue
// until a Release or Leave takes it off, first come, first served.
#pragma once
#include "runtime/threads/ThreadScheduler.h"
#include "support/containers/SimpleVector.h"

typedef SimpleVector<ThreadRecord*> ThreadWaiters;

// Queues the current thread, suspends it and yields; returns when it runs
// again. A thread woken otherwise (a Resume) leaves the queue itself.
void ThreadWaitersBlockCurrent(ThreadWaiters* waiters);
// Queues the current thread and waits until a wake takes it off the queue:
// a Resume from another thread ends no such wait, the thread goes on
// waiting in its place. For a wait that holds what the wake hands over.
void ThreadWaitersBlockCurrentUntilWoken(ThreadWaiters* waiters);
// Takes the first waiter off and lowers its suspension count (never below
// 0); nil when nobody waits.
ThreadRecord* ThreadWaitersWakeFirst(ThreadWaiters* waiters);
// Clears the current thread's waiting bit.
void ThreadClearCurrentWaiting();
