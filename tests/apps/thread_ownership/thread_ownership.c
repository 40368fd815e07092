/* What a lock belongs to once its thread has ended, what a Resume does to
 * a thread waiting for a Semaphore, and what a very large Priority does.
 *
 * A CriticalSection (and a named Mutex) entered by a thread that then ends
 * stays held: a thread started afterwards, whose record may take the ended
 * one's memory, is not its owner. A thread that waits in Semaphore.Signal
 * and is resumed keeps waiting until a Release hands it a unit. A thread
 * given Priority 64000 starts at once, its Priority bounded. */
#include <stddef.h>

#include "QNRuntime.h"
#include "QNThreads.h"

QN_LIBC(int, printf, (const char*, ...));
QN_LIBC(int, sprintf, (char*, const char*, ...));
QN_LIBC(int, getpid, (void));
QN_LIBC(int, gettimeofday, (void*, void*));

static RuntimeClass* gThreadClass;

static void* NewThread(const char* name, void (*run)(void*)) {
  RuntimeClass* c = QNSubclass(gThreadClass, QNBuilt(name));
  QNSetEventHandler(c, "Run", (void*)run);
  return RuntimeNewObject(c);
}

static void AwaitEnd(void* thread) {
  while (QNGetIntProperty(thread, "State") != kNotRunning) AppSleepCurrentThread(0, 10);
}

/* Runs a thread to its end and lets the runtime free its record. */
static void RunToEnd(const char* name, void (*run)(void*)) {
  void* thread = NewThread(name, run);
  threadRun(thread);
  AwaitEnd(thread);
  RuntimeUnlockObject(thread);
  for (int i = 0; i < 3; ++i) YieldToNextThread();
}

static const char* Answer(int32_t b) { return b ? "True" : "False"; }

/* ---- A CriticalSection and a Mutex held by a thread that ended. ---- */

static void* gSection;
static void* gMutex;
static int32_t gAnswer;

static void EnterAndEnd(void* self) { criticalsection_enter(gSection); }
static void TryEnterSection(void* self) { gAnswer = CriticalSection_TryEnter(gSection); }
static void LockAndEnd(void* self) { MutexLock(gMutex); }
static void TryLockMutex(void* self) { gAnswer = MutexTryLock(gMutex); }

static void AbandonedLocks(void) {
  gSection = QNNewOf("CriticalSection");
  RunToEnd("Enterer", EnterAndEnd);
  lib_printf("main thread TryEnter after the owner ended: %s\n",
             Answer(CriticalSection_TryEnter(gSection)));
  for (int i = 1; i <= 3; ++i) {
    gAnswer = -1;
    RunToEnd("SectionTrier", TryEnterSection);
    lib_printf("new thread %d TryEnter after the owner ended: %s\n", i, Answer(gAnswer));
  }
  RuntimeUnlockObject(gSection);

  char name[64];
  lib_sprintf(name, "qn_thread_ownership_%d", lib_getpid());
  gMutex = QNNewOf("Mutex");
  const QNString* text = QNBuilt(name);
  MutexContructor(gMutex, text);
  RuntimeUnlockString(text);
  RunToEnd("Locker", LockAndEnd);
  lib_printf("main thread Mutex TryEnter after the owner ended: %s\n",
             Answer(MutexTryLock(gMutex)));
  for (int i = 1; i <= 3; ++i) {
    gAnswer = -1;
    RunToEnd("MutexTrier", TryLockMutex);
    lib_printf("new thread %d Mutex TryEnter after the owner ended: %s\n", i, Answer(gAnswer));
  }
  RuntimeUnlockObject(gMutex);
}

/* ---- A Semaphore waiter resumed from outside. ---- */

static void* gSemaphore;
static int32_t gHolders, gMostHolders;

static void Hold(void) {
  if (++gHolders > gMostHolders) gMostHolders = gHolders;
}

static void WaiterRun(void* self) {
  Semaphore_Signal(gSemaphore);
  Hold();
  lib_printf("waiter passed, holders now %d\n", gHolders);
  --gHolders;
  semaphore_release(gSemaphore);
}

static void ResumedWaiter(void) {
  gSemaphore = QNNewOf("Semaphore");
  Semaphore_Constructor(gSemaphore, 1);
  Semaphore_Signal(gSemaphore);
  Hold();
  void* waiter = NewThread("Waiter", WaiterRun);
  threadRun(waiter);
  lib_printf("waiter state while the unit is held: %d\n", QNGetIntProperty(waiter, "State"));
  ThreadResume(waiter);
  for (int i = 0; i < 20; ++i) YieldToNextThread();
  AppSleepCurrentThread(0, 30);
  lib_printf("after a Resume, waiter state: %d, holders: %d\n",
             QNGetIntProperty(waiter, "State"), gHolders);
  lib_printf("main thread TrySignal while it holds the unit: %s\n",
             Answer(Semaphore_TrySignal(gSemaphore)));
  --gHolders;
  lib_printf("release\n");
  semaphore_release(gSemaphore);
  AwaitEnd(waiter);
  RuntimeUnlockObject(waiter);
  lib_printf("most holders at once: %d\n", gMostHolders);
  lib_printf("TrySignal once the waiter released: %s\n", Answer(Semaphore_TrySignal(gSemaphore)));
  semaphore_release(gSemaphore);
  RuntimeUnlockObject(gSemaphore);
}

/* ---- A very large Priority. ---- */

static int32_t gRan;
static void CountRun(void* self) {
  for (int i = 0; i < 100; ++i) YieldToNextThread();
  ++gRan;
}

static int32_t NowMs(void) {
  struct { long sec, usec; } tv;
  lib_gettimeofday(&tv, 0);
  return (int32_t)(tv.sec * 1000 + tv.usec / 1000);
}

static void LargePriority(void) {
  void* thread = NewThread("Eager", CountRun);
  QNSetIntProperty(thread, "Priority", 64000);
  lib_printf("Priority 64000 reads back: %d\n", QNGetIntProperty(thread, "Priority"));
  int32_t start = NowMs();
  threadRun(thread);
  AwaitEnd(thread);
  QNSetIntProperty(thread, "Priority", 2000000000);
  threadRun(thread);
  AwaitEnd(thread);
  lib_printf("two runs ended within 5 s: %s, runs: %d\n", NowMs() - start < 5000 ? "yes" : "no",
             gRan);
  RuntimeUnlockObject(thread);
}

void AppMain(void) {
  RuntimeInit();
  RuntimeInitExternalClasses();
  gThreadClass = RuntimeLookupClass(QN_STRING("Thread"));
  AbandonedLocks();
  ResumedWaiter();
  LargePriority();
  lib_printf("done\n");
  RuntimeExit();
}
