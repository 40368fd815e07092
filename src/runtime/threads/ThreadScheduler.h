// The cooperative scheduler under the dialect's threads. Every dialect
// thread is a POSIX thread, but only the holder of the one baton runs: a
// thread gives the baton up only at a yield point, and the next holder is
// chosen from a round-robin table in which a thread of priority N holds N
// slots. The main thread is a scheduled thread of priority 5 with no
// Thread object.
//
// Everything here is read and written only by the baton's holder.
#pragma once
#include <pthread.h>
#include <semaphore.h>
#include <stdint.h>

#include "objects/core/RuntimeObject.h"

enum ThreadStateBits : uint32_t {
  kThreadSuspendedBit = 1,
  kThreadSleepingBit = 2,
  kThreadWaitingBit = 4,
  kThreadFinishedBit = 8,
};

// One per live thread, the main thread's included (a static record).
struct ThreadRecord {
  pthread_t mThreadID;
  uint32_t mStackLimit;  // lowest address of the stack window
  uint32_t mStackTop;    // stack position when the window was set
  RuntimeObject* mOwner;  // the Thread object; nil for the main thread
  ThreadRecord* mNext;    // in the live list, later in the dead list
  uint32_t mWakeTime;     // scheduler clock at which the current sleep ends
  uint32_t mSleepStart;   // scheduler clock at which it began
  int32_t mSuspendCount;  // chosen only while 0
  int32_t mPriority;      // slots held in the table
  bool mWakeEarly;
  uint32_t mStateBits;  // ThreadStateBits; 0 running or ready
  // What a lock records as its owner. A finished thread's record is freed
  // and its address soon serves another thread; this number is never given
  // twice (1 is the main thread's; the count would need 2^32 threads to
  // come round), so a lock held when its thread ended stays held.
  uint32_t mIdentity;
  // The holder that chooses this thread posts here once, and then waits
  // on its own: the baton passes with one wake and one wait, and no lock
  // that the woken thread would have to take after the one that woke it.
  sem_t mTurn;
};

// The scheduler clock: milliseconds of the 60 Hz tick clock, offset by 2^31,
// wrapping at 2^32. Compare its values unsigned.
uint32_t RuntimeTickCountMs();

// A new record (for a dialect thread), pushed on the front of the live list;
// its thread id and stack window are filled in later.
ThreadRecord* ThreadRecordNew();
// Takes a record that never ran off the live list and frees it (a thread
// that could not be created).
void ThreadRecordDiscard(ThreadRecord* record);

ThreadRecord* ThreadCurrentRecord();
// The current thread's mIdentity.
uint32_t ThreadCurrentIdentity();
ThreadRecord* ThreadMainRecord();
// The live records, newest first (the main thread's is the last).
ThreadRecord* ThreadFirstLiveRecord();

// The most slots one thread holds. Every choice scans the slots from the
// front, so a thread's turns in a cycle cost time in the square of its
// slots: beyond a thousand the application would do nothing but choose.
enum : int32_t { kThreadMaxSlots = 1000 };

// Sets the thread's slot count to n (at most kThreadMaxSlots); record nil
// means the main thread's.
void ThreadSetRecordSlots(ThreadRecord* record, int32_t n);
void ThreadAddSlots(ThreadRecord* record, int32_t n);
void ThreadRemoveSlots(ThreadRecord* record, int32_t n);
void ThreadClearServedMarks();
int32_t ThreadSlotCount();
ThreadRecord* ThreadSlotAt(int32_t index);

// The record that runs next; never nil. Sleeps (keeping the baton) while
// every thread is asleep; reports a deadlock and ends the process when no
// thread can ever become ready.
ThreadRecord* ThreadChooseNext();
// Milliseconds until the nearest wake of a thread that really sleeps and
// could run then; 0 when there is none.
uint32_t ThreadMsUntilNextWake();
// The same, with the clock reading given.
uint32_t ThreadMsUntilNextWakeAt(uint32_t now);
// Gives up the baton; returns when it is the calling thread's turn again.
void ThreadYield();
// Sleeps the calling OS thread, keeping the baton.
void ThreadSleepMs(uint32_t ms);

// The operations of the Thread members on a record.
void ThreadRecordSleep(ThreadRecord* record, int32_t ms, bool wakeEarly);
void ThreadRecordSuspend(ThreadRecord* record);
void ThreadRecordResume(ThreadRecord* record);

// The debugger's stop loop holds switching while the program is stopped.
void ThreadHoldSwitching();
void ThreadReleaseSwitching();
bool ThreadSwitchingHeld();

// The end of a dialect thread, on its own POSIX thread: the record moves
// to the dead list, the next thread is chosen and given the baton, which
// the caller no longer holds when this returns.
void ThreadFinishCurrent();
// Waits on the calling (new) thread until record is chosen, then holds the
// baton. The first thing a new POSIX thread does.
void ThreadTakeBatonFor(ThreadRecord* record);

// The threads' background task (ThreadBackgroundTask.cpp), which the main
// loop serves like any other.
// Creates the background task through which the main loop yields (once),
// and has the loop serve it on every iteration from now on.
void ThreadEnsureBackgroundTask();
// Tells the main loop that a thread may have become ready (a Resume): it
// must yield at its next iteration instead of waiting for events.
void ThreadWakeMainLoop();
// Whether the threads' background task exists (from the first Thread.Run on).
bool ThreadBackgroundTaskMade();

// What the threads other than the current one need of it.
enum ThreadOutlook {
  kAnotherThreadReady,  // one could run now
  kOthersOnlyAsleep,    // none could run before *msUntilWake
  kNoOtherRunnable,     // none could run until something wakes it
};
ThreadOutlook ThreadOthersOutlook(uint32_t* msUntilWake);

// Process-wide stack window, kept for plug-ins.
uint32_t ThreadStackLimit();
void ThreadSetStackLimit(uint32_t limit);

// The report of a scheduler check.
void ThreadReportFailure(int line, const char* condition);

extern "C" {
// Sleeps the current thread for ms milliseconds through the scheduler, so
// that the other threads run meanwhile.
void SleepCurrentThreadMs(int32_t ms);
void YieldToNextThread();
// The Thread object of the current thread, locked for the caller; nil on
// the main thread.
RuntimeObject* QUILGetCurrentThread();
}
