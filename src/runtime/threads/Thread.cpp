/*
 * Runs a thread object's Run event on a POSIX thread and exposes the thread's stack size, priority
 * and state. threadRun makes a record, ties it to the object and locks the object before the POSIX
 * thread exists; ThreadStartRoutine waits for its turn, raises the event and then undoes those
 * ties. The object's record pointer is the shared state: it is set from the start of a run to its
 * end, and the other entry points take null to mean not running.
 */
#include "runtime/threads/Thread.h"

#include <string.h>

#include "objects/exceptions/ExceptionClasses.h"
#include "objects/exceptions/ExceptionRaise.h"
#include "runtime/threads/StackChecker.h"
#include "support/report/FailureReport.h"

namespace {

bool Missing(RuntimeObject* thread, int line) {
  if (thread) return false;
  ThreadReportFailure(line, "thread");
  return true;
}

// Null for a nil object and for a thread that is not running.
ThreadRecord* RecordOf(RuntimeObject* thread) {
  return thread ? ThreadFields(thread)->record : nullptr;
}

int32_t EffectiveStackSize(RuntimeObject* thread) {
  int32_t size = ThreadFields(thread)->stackSize;
  return size > 0 ? size : kThreadDefaultStackSize;
}

// Joinable: the thread that frees the finished record joins it, so the
// stack goes back before another thread is made.
bool CreatePosixThread(ThreadRecord* record, int* err) {
  *err = pthread_create(&record->mThreadID, nullptr, ThreadStartRoutine, record);
  // pthread_create returns its error instead of setting errno, so the value is kept for the
  // message.
  return *err == 0;
}

// Nothing of the failed start may stay for the scheduler to choose.
void UndoRun(RuntimeObject* thread, ThreadRecord* record, int err) {
  ThreadReportFailure(__LINE__, "0 == err");
  ThreadFields(thread)->record = nullptr;
  record->mOwner = nullptr;
  ThreadRecordDiscard(record);
  RuntimeRaiseExceptionWithMessage(OutOfMemoryExceptionClassDefinition(),
                                   string("The thread could not be started: ") +
                                       string(strerror(err)),
                                   err);
  // Gives back the lock threadRun took for the POSIX thread, which does not exist to do it.
  RuntimeUnlockObject(thread);
}

}  // namespace

void* ThreadStartRoutine(void* arg) {
  ThreadRecord* record = static_cast<ThreadRecord*>(arg);
  // Threads take turns, so this one waits for the baton before it reads the owner or raises
  // anything.
  ThreadTakeBatonFor(record);
  RuntimeObject* owner = record->mOwner;
  QUILInitStackChecker(owner ? EffectiveStackSize(owner) : kThreadDefaultStackSize);
  if (owner) {
    ThreadRunEvent.Raise(owner);
    ThreadSetRecordSlots(record, 0);
    // Cleared before the unlock, which may free the object; owner must not be used after that.
    ThreadFields(owner)->record = nullptr;
    RuntimeUnlockObject(owner);
    record->mOwner = nullptr;
  }
  ThreadFinishCurrent();
  return nullptr;
}

extern "C" void ThreadInitializer(RuntimeObject* thread) {
  if (Missing(thread, __LINE__)) return;
  ThreadFields(thread)->priority = kThreadNormalPriority;
}

extern "C" void threadRun(RuntimeObject* thread) {
  if (Missing(thread, __LINE__)) return;
  ThreadInstance* t = ThreadFields(thread);
  if (t->record) {
    RuntimeRaiseExceptionWithMessage(
        ThreadAlreadyRunningExceptionClassDefinition(),
        string("You cannot call Run on a thread that is already running."), 0);
    return;
  }
  // The main loop yields to other threads through this task, so it has to exist before there is
  // one to run.
  ThreadEnsureBackgroundTask();
  ThreadRecord* record = ThreadRecordNew();
  t->record = record;
  record->mOwner = thread;
  ThreadSetRecordSlots(record, t->priority);
  // Must come before pthread_create, because the new thread unlocks the object when it ends.
  RuntimeLockObject(thread);  // held by the POSIX thread until it ends
  int err = 0;
  if (!CreatePosixThread(record, &err)) {
    UndoRun(thread, record, err);
    return;
  }
  ThreadYield();
}

extern "C" void ThreadSuspend(RuntimeObject* thread) {
  if (Missing(thread, __LINE__)) return;
  ThreadRecordSuspend(RecordOf(thread));
}

extern "C" void ThreadResume(RuntimeObject* thread) {
  if (Missing(thread, __LINE__)) return;
  ThreadRecordResume(RecordOf(thread));
}

extern "C" void ThreadSleep(RuntimeObject* thread, int32_t milliseconds, bool wakeEarly) {
  if (Missing(thread, __LINE__)) return;
  ThreadRecordSleep(RecordOf(thread), milliseconds, wakeEarly);
}

extern "C" int32_t ThreadGetStackSize(RuntimeObject* thread, int32_t parameter) {
  if (Missing(thread, __LINE__)) return 0;
  return EffectiveStackSize(thread);
}

extern "C" void ThreadSetStackSize(RuntimeObject* thread, int32_t parameter, int32_t value) {
  if (Missing(thread, __LINE__)) return;
  // The size is read once, as the thread starts, so a change during a run is refused.
  if (RecordOf(thread)) {
    RuntimeRaiseNewException(ThreadAlreadyRunningExceptionClassDefinition());
    return;
  }
  ThreadFields(thread)->stackSize = value > 0 ? value : kThreadDefaultStackSize;
}

extern "C" int32_t ThreadGetID(RuntimeObject* thread, int32_t parameter) {
  if (Missing(thread, __LINE__)) return 0;
  // The ID is the record's address: 0 while the thread is not running, and not tied to the object
  // from one run to the next.
  return (int32_t)(uintptr_t)RecordOf(thread);
}

extern "C" int32_t ThreadGetPriority(RuntimeObject* thread, int32_t parameter) {
  if (Missing(thread, __LINE__)) return 0;
  return ThreadFields(thread)->priority;
}

extern "C" void ThreadSetPriority(RuntimeObject* thread, int32_t parameter, int32_t value) {
  if (Missing(thread, __LINE__)) return;
  // Zero and negative values are ignored and the old priority stays.
  if (value <= 0) return;
  // Priority is the thread's slots in the scheduler's table: it keeps what
  // the scheduler applies.
  if (value > kThreadMaxSlots) value = kThreadMaxSlots;
  // Stored even when no record exists; threadRun applies it at the next start.
  ThreadFields(thread)->priority = value;
  if (ThreadRecord* record = RecordOf(thread)) ThreadSetRecordSlots(record, value);
}

extern "C" int32_t ThreadGetState(RuntimeObject* thread, int32_t parameter) {
  if (Missing(thread, __LINE__)) return kThreadNotRunning;
  ThreadRecord* record = RecordOf(thread);
  if (!record) return kThreadNotRunning;
  uint32_t bits = record->mStateBits;
  if (bits == 0) return kThreadRunning;
  // Several bits can be set at once and the first match wins: waiting and suspended together
  // report kThreadWaiting.
  if (bits & kThreadWaitingBit) return kThreadWaiting;
  if (bits & kThreadSuspendedBit) return kThreadSuspended;
  if (bits & kThreadSleepingBit) return kThreadSleeping;
  return kThreadNotRunning;
}

extern "C" int32_t DebuggerThreadCount() {
  int32_t count = 0;
  for (ThreadRecord* r = ThreadFirstLiveRecord(); r; r = r->mNext)
    if (r->mOwner) ++count;
  return count;
}

extern "C" RuntimeObject* DebuggerThreadLookup(int32_t ignored, int32_t index) {
  for (ThreadRecord* r = ThreadFirstLiveRecord(); r; r = r->mNext) {
    if (!r->mOwner) continue;
    // The index counts from 0 over owned records only: with owned, ownerless, owned, index 1 gives
    // the third. A negative or too large index ends in null.
    if (index-- == 0) {
      // The object is returned locked, so the caller has to unlock it.
      RuntimeLockObject(r->mOwner);
      return r->mOwner;
    }
  }
  return nullptr;
}
