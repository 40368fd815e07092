/*
 * A re-entrant mutex that combines a lock file with the owner, depth and waiter queue of a
 * critical section. Locking takes the file first and then records the calling thread as owner;
 * nested locks by that thread change the depth alone. The last unlock releases the file before
 * waking a waiter, which must then take the file itself.
 */
#include "objects/exceptions/ExceptionClasses.h"
#include "objects/exceptions/ExceptionRaise.h"
#include "runtime/threads/Mutex.h"
#include "runtime/threads/MutexLockFile.h"

namespace {

MutexInstance* Fields(RuntimeObject* o) { return reinterpret_cast<MutexInstance*>(o); }

bool Missing(RuntimeObject* o, int line) {
  if (o) return false;
  ThreadReportFailure(line, "mutex");
  return true;
}

// False means either that there is no lock file, which is reported, or that the lock was refused;
// callers that retry must tell the two apart.
bool LockTheFile(MutexInstance* m) {
  if (!m->lockFile) {
    ThreadReportFailure(__LINE__, "file");
    return false;
  }
  if (!m->lockFile->Lock()) return false;
  m->held = m->lockFile;
  return true;
}

// Does nothing when the file is not held, so it may be called on an unlocked mutex.
void UnlockTheFile(MutexInstance* m) {
  if (!m->held) return;
  m->held->Unlock();
  m->held = nullptr;
}

void TakeOwnership(MutexInstance* m) {
  m->section.owner = ThreadCurrentIdentity();
  m->section.depth++;
}

}  // namespace

// Until MutexContructor supplies a lock file, a lock attempt reports a failure and returns without
// ownership.
extern "C" void MutexInitializer(RuntimeObject* mutex) {
  if (Missing(mutex, __LINE__)) return;
  MutexInstance* m = Fields(mutex);
  m->section.depth = 0;
  m->section.owner = 0;
  m->lockFile = nullptr;
  m->held = nullptr;
}

extern "C" void MutexFinalizer(RuntimeObject* mutex) {
  if (Missing(mutex, __LINE__)) return;
  MutexInstance* m = Fields(mutex);
  if (!m->lockFile) return;
  m->held = nullptr;
  m->lockFile->RemoveFile();
  delete m->lockFile;
  m->lockFile = nullptr;
}

extern "C" void MutexContructor(RuntimeObject* mutex, stringStorage* name) {
  if (Missing(mutex, __LINE__)) return;
  MutexInstance* m = Fields(mutex);
  if (m->lockFile) {  // constructed again: the old file goes as at the end
    UnlockTheFile(m);
    m->lockFile->RemoveFile();
    delete m->lockFile;
    m->lockFile = nullptr;
    m->section.depth = 0;
    m->section.owner = 0;
  }
  string text(name);
  std::string fileName;
  if (!text.IsEmpty()) fileName = text.GetUTF8String().CString();
  m->lockFile = MutexLockFile::Create(fileName);
  if (!m->lockFile) ThreadReportFailure(__LINE__, "mutex->mLockFile");
}

extern "C" void MutexLock(RuntimeObject* mutex) {
  if (Missing(mutex, __LINE__)) return;
  MutexInstance* m = Fields(mutex);
  ThreadRecord* me = ThreadCurrentRecord();
  // The owner must not go to the file again: it would be waiting for a lock it holds itself.
  if (m->section.owner == ThreadCurrentIdentity()) {
    m->section.depth++;
    return;
  }
  while (!LockTheFile(m)) {
    // Without a lock file no retry could succeed, and the loop would not end.
    if (!m->lockFile) return;
    if (m->section.owner) {
      // A thread of ours owns it: its Leave wakes us.
      ThreadWaitersBlockCurrent(m->section.waiters);
    } else {
      // Held elsewhere, where no Leave of ours can tell us: sleep through
      // the scheduler, so the other threads run, and try again.
      me->mStateBits |= kThreadWaitingBit;
      SleepCurrentThreadMs(kMutexRetryMs);
    }
  }
  ThreadClearCurrentWaiting();
  TakeOwnership(m);
}

extern "C" bool MutexTryLock(RuntimeObject* mutex) {
  if (Missing(mutex, __LINE__)) return false;
  MutexInstance* m = Fields(mutex);
  // The file is tried once, without waiting. The owner skips it and goes on to the depth count
  // below.
  if (m->section.owner != ThreadCurrentIdentity() && LockTheFile(m)) {
    TakeOwnership(m);
    return true;
  }
  if (m->section.owner == ThreadCurrentIdentity()) {
    m->section.depth++;
    return true;
  }
  return false;
}

extern "C" void MutexUnlock(RuntimeObject* mutex) {
  if (Missing(mutex, __LINE__)) return;
  MutexInstance* m = Fields(mutex);
  if (m->section.owner != ThreadCurrentIdentity()) {
    RuntimeRaiseExceptionWithMessage(
        IllegalLockingExceptionClassDefinition(),
        string("The thread which Signaled the Mutex must be the thread to Release the Mutex"), 3);
    return;
  }
  // After two locks, the first unlock leaves depth 1 and keeps the file; the second reaches 0 and
  // releases it.
  if (--m->section.depth > 0) return;
  UnlockTheFile(m);
  m->section.owner = 0;
  // The file and owner are already free here, so the woken thread's next attempt can succeed.
  // Yielding is worthwhile only if that thread has no suspension left.
  ThreadRecord* woken = ThreadWaitersWakeFirst(m->section.waiters);
  if (woken && woken->mSuspendCount == 0) ThreadYield();
}
