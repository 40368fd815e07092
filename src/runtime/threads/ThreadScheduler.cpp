#include "runtime/threads/ThreadScheduler.h"

#include <errno.h>
#include <stdlib.h>
#include <time.h>

#include "support/report/FailureReport.h"
#include "support/containers/SimpleVector.h"
#include "support/memory/Toolbox.h"

namespace {

const char kSource[] = "../Common/ClassLib/RuntimeThread";

struct ThreadSlot {
  ThreadRecord* mThread = nullptr;
  bool mServed = false;
};

ThreadRecord* sCurrentThread = nullptr;
ThreadRecord* sThreadList = nullptr;
ThreadRecord* sDeadThreadList = nullptr;
bool sThreadSwitchingHeld = false;
uint32_t sStackLimit = 0;
uint32_t sLastIdentity = 0;

// Defined before the main thread's record: its initialiser runs first.
// The slots are held by value, so that nothing of them outlives the table.
SimpleVector<ThreadSlot> sThreadSlots;

void ThreadRecordInit(ThreadRecord* record) {
  record->mNext = sThreadList;
  sThreadList = record;
  if (!sCurrentThread) sCurrentThread = record;
  record->mOwner = nullptr;
  record->mWakeTime = 0;
  record->mSleepStart = 0;
  record->mSuspendCount = 0;
  record->mPriority = 0;
  record->mWakeEarly = false;
  record->mStateBits = 0;
  if (++sLastIdentity == 0) ++sLastIdentity;  // 0 stands for no owner
  record->mIdentity = sLastIdentity;
  sem_init(&record->mTurn, 0, 0);
}

// The main thread's record; built before the runtime's main runs, and from
// then on the main thread holds the baton (it is sCurrentThread, and it is
// the one thread not waiting for its turn).
struct MainThreadRecord {
  ThreadRecord record = {};
  MainThreadRecord() {
    sThreadSlots.Clear();
    ThreadRecordInit(&record);
    record.mThreadID = pthread_self();
  }
};
MainThreadRecord sMainThread;

bool Asleep(const ThreadRecord* t, uint32_t now) {
  return t->mSleepStart <= now && now < t->mWakeTime;
}

void Unlink(ThreadRecord** list, ThreadRecord* record) {
  for (ThreadRecord** p = list; *p; p = &(*p)->mNext)
    if (*p == record) {
      *p = record->mNext;
      record->mNext = nullptr;
      return;
    }
}

void FreeRecord(ThreadRecord* record) {
  sem_destroy(&record->mTurn);
  delete record;
}

void FreeDeadRecords() {
  while (ThreadRecord* dead = sDeadThreadList) {
    if (dead == sCurrentThread) {
      ThreadReportFailure(__LINE__, "sDeadThreadList != sCurrentThread");
      return;
    }
    sDeadThreadList = dead->mNext;
    // Its POSIX thread gave the baton up as its last act and is ending:
    // joining it gives its stack back before the next thread is made.
    pthread_join(dead->mThreadID, nullptr);
    FreeRecord(dead);
  }
}

// Waits on the calling thread until me has been chosen. Only the holder
// that chose a thread posts to it, after setting sCurrentThread, so the
// post also makes everything the holder wrote visible here.
void WaitForTurn(ThreadRecord* me) {
  do {
    while (sem_wait(&me->mTurn) != 0 && errno == EINTR) {
    }
  } while (sCurrentThread != me);
}

// Hands the baton to the chosen thread and waits, on the calling thread,
// until me is chosen again.
void PassBatonAndWait(ThreadRecord* me) {
  if (sCurrentThread == me) return;
  sem_post(&sCurrentThread->mTurn);
  WaitForTurn(me);
}

// No thread is ready, none sleeps, and only the holder runs: nothing can
// ever change that.
[[noreturn]] void ReportDeadlock() {
  QNReportAssertion(kSource, __LINE__, "every thread is suspended or waiting",
                    "No thread can run any more: the application's threads are deadlocked.");
  exit(1);
}

}  // namespace

void ThreadReportFailure(int line, const char* condition) {
  RuntimeReportFailure(kFailureDialog, kErrorFailedAssertion, kSource, line, condition, nullptr);
}

uint32_t RuntimeTickCountMs() {
  uint64_t ms = (uint64_t)QN::TickCount() * 50u / 3u;
  return (uint32_t)(ms + 0x80000000u);
}

ThreadRecord* ThreadRecordNew() {
  ThreadRecord* record = new ThreadRecord();
  ThreadRecordInit(record);
  return record;
}

void ThreadRecordDiscard(ThreadRecord* record) {
  if (!record || record == &sMainThread.record) return;
  ThreadRemoveSlots(record, record->mPriority);
  record->mPriority = 0;
  Unlink(&sThreadList, record);
  FreeRecord(record);
}

ThreadRecord* ThreadCurrentRecord() { return sCurrentThread; }
uint32_t ThreadCurrentIdentity() { return sCurrentThread ? sCurrentThread->mIdentity : 0; }
ThreadRecord* ThreadMainRecord() { return &sMainThread.record; }
ThreadRecord* ThreadFirstLiveRecord() { return sThreadList; }

void ThreadAddSlots(ThreadRecord* record, int32_t n) {
  if (n <= 0) return;
  // The new slots go to the front, so that the newest thread's slots are
  // scanned first: the table grows by n and the old slots move up once.
  uint32_t old = sThreadSlots.Count();
  for (int32_t i = 0; i < n; ++i) sThreadSlots.Append(ThreadSlot{});
  for (uint32_t j = old; j-- > 0;) sThreadSlots[j + (uint32_t)n] = sThreadSlots[j];
  for (uint32_t j = 0; j < (uint32_t)n; ++j) sThreadSlots[j] = ThreadSlot{record, false};
}

void ThreadRemoveSlots(ThreadRecord* record, int32_t n) {
  // The record's last n slots go, the others keep their order: find where
  // the removal starts, then close the gaps in one pass.
  uint32_t count = sThreadSlots.Count(), from = count;
  for (int32_t left = n; left > 0 && from > 0;)
    if (sThreadSlots[--from].mThread == record) --left;
  uint32_t kept = from;
  for (uint32_t i = from; i < count; ++i)
    if (sThreadSlots[i].mThread != record) sThreadSlots[kept++] = sThreadSlots[i];
  while (sThreadSlots.Count() > kept) sThreadSlots.Pop();
}

void ThreadSetRecordSlots(ThreadRecord* record, int32_t n) {
  if (!record) record = &sMainThread.record;
  if (n > kThreadMaxSlots) n = kThreadMaxSlots;
  if (n < 0) n = 0;
  int32_t d = n - record->mPriority;
  if (d < 0) ThreadRemoveSlots(record, -d);
  if (d > 0) ThreadAddSlots(record, d);
  record->mPriority = n;
}

void ThreadClearServedMarks() {
  for (uint32_t i = 0; i < sThreadSlots.Count(); ++i) sThreadSlots[i].mServed = false;
}

int32_t ThreadSlotCount() { return (int32_t)sThreadSlots.Count(); }
ThreadRecord* ThreadSlotAt(int32_t index) {
  return index >= 0 && (uint32_t)index < sThreadSlots.Count() ? sThreadSlots[index].mThread
                                                              : nullptr;
}

uint32_t ThreadMsUntilNextWake() { return ThreadMsUntilNextWakeAt(RuntimeTickCountMs()); }

uint32_t ThreadMsUntilNextWakeAt(uint32_t now) {
  uint32_t best = 0x7FFFFFFFu;
  bool found = false;
  // Only a record that is asleep now and could run when it wakes counts: a
  // record that never slept (wake time 0) would otherwise give a wait of
  // about 2^31 ms.
  for (ThreadRecord* t = sThreadList; t; t = t->mNext) {
    if (t->mSuspendCount != 0 || !Asleep(t, now)) continue;
    uint32_t d = t->mWakeTime - now;
    if (d < best) {
      best = d;
      found = true;
    }
  }
  if (!found) return 0;
  return best >= 1 ? best : 1;
}

namespace {

// The scheduler clock, read only when a record's sleep must be judged: a
// record whose wake time equals its sleep start is awake at any time.
class LazyClock {
 public:
  uint32_t Now() {
    if (!mRead) {
      mNow = RuntimeTickCountMs();
      mRead = true;
    }
    return mNow;
  }
  bool Asleep(const ThreadRecord* t) {
    return t->mWakeTime != t->mSleepStart && ::Asleep(t, Now());
  }

 private:
  uint32_t mNow = 0;
  bool mRead = false;
};

}  // namespace

ThreadRecord* ThreadChooseNext() {
  for (;;) {
    LazyClock clock;
    int32_t chosen = -1, fallback = -1, early = -1;
    for (uint32_t i = 0; i < sThreadSlots.Count(); ++i) {
      const ThreadSlot& slot = sThreadSlots[i];
      ThreadRecord* t = slot.mThread;
      if (t->mSuspendCount != 0) continue;
      if (!clock.Asleep(t)) {
        if (!slot.mServed) {
          chosen = (int32_t)i;
          break;
        }
        if (fallback < 0) fallback = (int32_t)i;
      } else if (t->mWakeEarly && !slot.mServed && early < 0) {
        early = (int32_t)i;
      }
    }
    if (early >= 0) chosen = early;
    if (chosen < 0 && fallback >= 0) {
      ThreadClearServedMarks();
      chosen = fallback;
    }
    if (chosen >= 0) {
      ThreadSlot& slot = sThreadSlots[(uint32_t)chosen];
      ThreadRecord* t = slot.mThread;
      slot.mServed = true;
      t->mStateBits = 0;
      // A sleep that has ended is forgotten, so that later choices need
      // not read the clock for it (nor see it again when the clock wraps).
      if (!clock.Asleep(t)) t->mWakeTime = t->mSleepStart = 0;
      return t;
    }
    // The wait is measured from the clock reading that judged the sleepers:
    // read again, a sleep that ended in between would leave no sleeper and
    // look like a deadlock.
    uint32_t ms = ThreadMsUntilNextWakeAt(clock.Now());
    if (ms == 0) ReportDeadlock();
    ThreadSleepMs(ms);
  }
}

ThreadOutlook ThreadOthersOutlook(uint32_t* msUntilWake) {
  uint32_t now = RuntimeTickCountMs();
  uint32_t nearest = 0xFFFFFFFFu;
  for (ThreadRecord* t = sThreadList; t; t = t->mNext) {
    if (t == sCurrentThread || t->mSuspendCount != 0 || t->mPriority <= 0) continue;
    // An early-wake sleeper may be chosen at its next turn.
    if (!Asleep(t, now) || t->mWakeEarly) return kAnotherThreadReady;
    if (t->mWakeTime - now < nearest) nearest = t->mWakeTime - now;
  }
  if (nearest == 0xFFFFFFFFu) return kNoOtherRunnable;
  *msUntilWake = nearest;
  return kOthersOnlyAsleep;
}

void ThreadYield() {
  ThreadRecord* me = sCurrentThread;
  if (!me) {
    ThreadReportFailure(__LINE__, "sCurrentThread");
    return;
  }
  if (!pthread_equal(pthread_self(), me->mThreadID)) {
    ThreadReportFailure(__LINE__, "pthread_equal( current, sCurrentThread->mThreadID )");
    return;
  }
  // Before start-up gave the main thread its slots there is nobody to
  // choose.
  if (sThreadSlots.Count() == 0) return;
  sCurrentThread = ThreadChooseNext();
  PassBatonAndWait(me);
  FreeDeadRecords();
}

void ThreadTakeBatonFor(ThreadRecord* record) {
  WaitForTurn(record);
  record->mThreadID = pthread_self();
}

void ThreadFinishCurrent() {
  ThreadRecord* me = sCurrentThread;
  Unlink(&sThreadList, me);
  me->mNext = sDeadThreadList;
  sDeadThreadList = me;
  me->mStateBits = kThreadFinishedBit;
  sCurrentThread = ThreadChooseNext();
  sem_post(&sCurrentThread->mTurn);
}

void ThreadSleepMs(uint32_t ms) {
  struct timespec ts;
  ts.tv_sec = (time_t)(ms / 1000);
  ts.tv_nsec = (long)(ms % 1000) * 1000000L;
  while (nanosleep(&ts, &ts) != 0 && errno == EINTR) {
  }
}

void ThreadRecordSleep(ThreadRecord* record, int32_t ms, bool wakeEarly) {
  if (!record) return;
  uint32_t now = RuntimeTickCountMs();
  record->mWakeTime = now + (uint32_t)ms;
  record->mSleepStart = now;
  record->mWakeEarly = wakeEarly;
  record->mStateBits |= kThreadSleepingBit;
  if (record == sCurrentThread) ThreadYield();
}

void ThreadRecordSuspend(ThreadRecord* record) {
  if (!record) return;
  record->mSuspendCount++;
  record->mStateBits |= kThreadSuspendedBit;
  if (record == sCurrentThread) ThreadYield();
}

void ThreadRecordResume(ThreadRecord* record) {
  if (!record) return;
  ThreadWakeMainLoop();
  if (--record->mSuspendCount < 0) record->mSuspendCount = 0;
  record->mStateBits &= ~(uint32_t)(kThreadSuspendedBit | kThreadSleepingBit);
  uint32_t past = RuntimeTickCountMs() - 1;
  record->mWakeTime = past;
  record->mSleepStart = past;
}

void ThreadHoldSwitching() { sThreadSwitchingHeld = true; }
void ThreadReleaseSwitching() { sThreadSwitchingHeld = false; }
bool ThreadSwitchingHeld() { return sThreadSwitchingHeld; }

uint32_t ThreadStackLimit() { return sStackLimit; }
void ThreadSetStackLimit(uint32_t limit) { sStackLimit = limit; }

extern "C" void YieldToNextThread() { ThreadYield(); }

extern "C" void SleepCurrentThreadMs(int32_t ms) {
  if (ms <= 0) return;
  // The main thread alone: a plain sleep does the same without the scan.
  if (sThreadList == &sMainThread.record && !sThreadList->mNext) {
    ThreadSleepMs((uint32_t)ms);
    return;
  }
  ThreadRecordSleep(sCurrentThread, ms, false);
}

extern "C" RuntimeObject* QUILGetCurrentThread() {
  RuntimeObject* owner = sCurrentThread ? sCurrentThread->mOwner : nullptr;
  if (owner) RuntimeLockObject(owner);
  return owner;
}
