/* Cooperative threads as an application uses them: the compiled code
 * subclasses the runtime's Thread class, installs Run handlers and calls
 * the members by their entry-point names.
 *
 * Without settings it runs the scheduling, Sleep, Suspend/Resume,
 * Semaphore, CriticalSection and exception cases and prints what it sees.
 * QN_THREADS_CASE selects another run:
 *   many         10,000 short threads one after another; the growth of the
 *                virtual size is printed
 *   deadlock     every thread blocked, none asleep
 *   nostart      a Thread.Run whose POSIX thread cannot be created
 *   mutex-hold   Enter the Mutex QN_MUTEX_NAME, print "holding", Leave when
 *                the file QN_MUTEX_GO exists, print "left", end when the
 *                file QN_MUTEX_END exists
 *   mutex-try    TryEnter on that Mutex, print the answer
 *   mutex-touch  construct that Mutex and finalise it at once
 *   mutex-enter  print "entering", Enter that Mutex (waiting while another process holds it)
 *                and print how long it waited and how much CPU time that took
 *   loop         the main loop runs while a thread sleeps ten times 100 ms
 *                and then quits the application; prints the CPU time used
 *   unnamed      two unnamed Mutexes entered, one of them left and
 *                finalised; prints "holding", and when the file QN_MUTEX_GO
 *                exists ends still holding the other one */
#include <stddef.h>

#include "QNMemory.h"
#include "QNRuntime.h"
#include "QNThreads.h"
#include "QNTry.h"

QN_LIBC(int, printf, (const char*, ...));
QN_LIBC(int, fflush, (void*));
QN_LIBC(char*, getenv, (const char*));
QN_LIBC(int, strcmp, (const char*, const char*));
QN_LIBC(int, access, (const char*, int));
QN_LIBC(long, clock, (void));
QN_LIBC(int, gettimeofday, (void*, void*));
QN_LIBC(void*, mmap, (void*, unsigned, int, int, int, long));
QN_LIBC(int, munmap, (void*, unsigned));

void RuntimeRegisterAppObject(void* app);
void* getAppObject(void);
void QN_ApplicationQuit(void* app);
void RuntimeLockObject(void* o);
int32_t intGetter(void* o, int32_t offset);
const QNString* stringGetter(void* o, int32_t offset);

void RuntimeDoEvents(int32_t ignored, int32_t ms);

static RuntimeClass* gThreadClass;

/* A Thread of a subclass whose Run event runs the handler. */
static void* NewThread(const char* name, void (*run)(void*), int32_t priority) {
  /* The class keeps the name's reference. */
  RuntimeClass* c = QNSubclass(gThreadClass, QNBuilt(name));
  QNSetEventHandler(c, "Run", (void*)run);
  void* thread = RuntimeNewObject(c);
  if (priority) QNSetIntProperty(thread, "Priority", priority);
  return thread;
}

static int32_t NowMs(void) {
  struct { long sec, usec; } tv;
  lib_gettimeofday(&tv, 0);
  return (int32_t)(tv.sec * 1000 + tv.usec / 1000);
}

/* Sleeps the caller until the thread has finished. */
static void AwaitEnd(void* thread) {
  while (QNGetIntProperty(thread, "State") != kNotRunning) AppSleepCurrentThread(0, 10);
}

/* Prints a caught exception as "class number 'message'" and releases it. */
static void Report(const char* what, void* e) {
  if (!e) {
    lib_printf("%s: nothing raised\n", what);
    return;
  }
  const QNString* message = stringGetter(e, offsetof(RuntimeExceptionObject, message));
  lib_printf("%s: %s %d '%s'\n", what, QN_TEXT(QNClassOf(e)->className),
             intGetter(e, offsetof(RuntimeExceptionObject, errorNumber)),
             message ? QN_TEXT(message) : "");
  RuntimeUnlockString(message);
  RuntimeUnlockObject(e);
}

/* ---- Priorities: the turns of a priority-10 and a priority-5 thread. ---- */

static char gTrace[128];
static int32_t gTraceLength;

static void Turns(char mark, int32_t count) {
  for (int32_t i = 0; i < count; ++i) {
    if (gTraceLength < (int32_t)sizeof gTrace - 1) gTrace[gTraceLength++] = mark;
    YieldToNextThread();
  }
}

static void LowRun(void* self) { Turns('L', 20); }
static void HighRun(void* self) { Turns('H', 40); }

static void Priorities(void) {
  void* low = NewThread("LowThread", LowRun, 5);
  void* high = NewThread("HighThread", HighRun, 10);
  threadRun(low);
  gTrace[gTraceLength] = 0;
  lib_printf("after the first Run: %s\n", gTrace);
  threadRun(high);
  gTrace[gTraceLength] = 0;
  lib_printf("after the second Run: %s\n", gTrace);
  /* The main thread sleeps: the two threads share the cycles. */
  AppSleepCurrentThread(0, 300);
  AwaitEnd(low);
  AwaitEnd(high);
  gTrace[gTraceLength] = 0;
  lib_printf("turns: %s\n", gTrace);
  RuntimeUnlockObject(low);
  RuntimeUnlockObject(high);
}

/* ---- Sleep, Suspend and Resume. ---- */

static int32_t gSleptMs, gSleepState, gCount, gStop, gWokeEarlyMs;
static void* gSeenCurrent;

static void SleeperRun(void* self) {
  int32_t start = NowMs();
  ThreadSleep(self, 200, 0);
  gSleptMs = NowMs() - start;
  gSleepState = QNGetIntProperty(self, "State");
}

static void EarlyRun(void* self) {
  int32_t start = NowMs();
  ThreadSleep(self, 5000, 1);
  gWokeEarlyMs = NowMs() - start;
  gSleepState = QNGetIntProperty(self, "State");
}

static void CounterRun(void* self) {
  gSeenCurrent = QUILGetCurrentThread();
  while (!gStop) {
    ++gCount;
    YieldToNextThread();
  }
}

static void SelfSuspendRun(void* self) {
  lib_printf("self-suspender: suspending\n");
  ThreadSuspend(self);
  lib_printf("self-suspender: resumed\n");
}

static void SleepAndSuspend(void) {
  void* sleeper = NewThread("Sleeper", SleeperRun, 0);
  threadRun(sleeper);
  lib_printf("sleeper state while asleep: %d\n", QNGetIntProperty(sleeper, "State"));
  AwaitEnd(sleeper);
  lib_printf("sleeper slept at least 150 ms: %s, state when it woke: %d\n",
             gSleptMs >= 150 ? "yes" : "no", gSleepState);
  RuntimeUnlockObject(sleeper);

  void* early = NewThread("EarlySleeper", EarlyRun, 0);
  threadRun(early);
  AwaitEnd(early);
  lib_printf("wakeEarly sleeper woke within 1 s: %s, state: %d\n",
             gWokeEarlyMs < 1000 ? "yes" : "no", gSleepState);
  RuntimeUnlockObject(early);

  /* Resume ends a sleep at once. */
  void* long_sleeper = NewThread("LongSleeper", SleeperRun, 0);
  threadRun(long_sleeper);
  ThreadResume(long_sleeper);
  AwaitEnd(long_sleeper);
  lib_printf("resumed sleeper slept under 180 ms: %s\n", gSleptMs < 180 ? "yes" : "no");
  RuntimeUnlockObject(long_sleeper);

  void* counter = NewThread("Counter", CounterRun, 0);
  threadRun(counter);
  lib_printf("CurrentThread inside the thread is the thread: %s\n",
             gSeenCurrent == counter ? "yes" : "no");
  RuntimeUnlockObject(gSeenCurrent);
  void* mainCurrent = QUILGetCurrentThread();
  lib_printf("CurrentThread on the main thread is nil: %s\n", mainCurrent ? "no" : "yes");
  ThreadSuspend(counter); /* another thread: marks it, no yield */
  lib_printf("suspended counter state: %d\n", QNGetIntProperty(counter, "State"));
  int32_t before = gCount;
  for (int i = 0; i < 20; ++i) YieldToNextThread();
  lib_printf("suspended counter ran: %s\n", gCount != before ? "yes" : "no");
  ThreadResume(counter);
  ThreadResume(counter); /* not suspended any more: the count stays 0 */
  for (int i = 0; i < 20; ++i) YieldToNextThread();
  lib_printf("resumed counter ran: %s\n", gCount != before ? "yes" : "no");
  ThreadSuspend(counter);
  ThreadResume(counter);
  before = gCount;
  for (int i = 0; i < 5; ++i) YieldToNextThread();
  lib_printf("resumed once more after one suspend, runs: %s\n", gCount != before ? "yes" : "no");
  before = gCount;
  RuntimeDoEvents(0, 50);
  lib_printf("counter ran while DoEvents slept: %s\n", gCount != before ? "yes" : "no");
  gStop = 1;
  AwaitEnd(counter);
  RuntimeUnlockObject(counter);

  void* suspender = NewThread("SelfSuspender", SelfSuspendRun, 0);
  threadRun(suspender);
  lib_printf("self-suspended state: %d\n", QNGetIntProperty(suspender, "State"));
  ThreadResume(suspender);
  AwaitEnd(suspender);
  lib_printf("self-suspender state at the end: %d\n", QNGetIntProperty(suspender, "State"));
  RuntimeUnlockObject(suspender);
}

/* ---- Semaphore(2) and the CriticalSection. ---- */

static void* gSemaphore;
static void* gSection;
static int32_t gPassed;

static void SignalRun(void* self) {
  Semaphore_Signal(gSemaphore);
  ++gPassed;
  lib_printf("signal %d passed\n", gPassed);
}

static void Semaphores(void) {
  gSemaphore = QNNewOf("Semaphore");
  Semaphore_Constructor(gSemaphore, 2);
  void* threads[3];
  for (int i = 0; i < 3; ++i) {
    threads[i] = NewThread("Signaller", SignalRun, 0);
    threadRun(threads[i]);
  }
  lib_printf("passed before the Release: %d, third state: %d\n", gPassed,
             QNGetIntProperty(threads[2], "State"));
  semaphore_release(gSemaphore);
  for (int i = 0; i < 3; ++i) AwaitEnd(threads[i]);
  lib_printf("passed after the Release: %d\n", gPassed);
  lib_printf("TrySignal on the exhausted semaphore: %d\n", Semaphore_TrySignal(gSemaphore));
  for (int i = 0; i < 3; ++i) RuntimeUnlockObject(threads[i]);
  RuntimeUnlockObject(gSemaphore);
}

/* Waiters pass in the order in which they began to wait. */
static int32_t gWaiterNumber;

static void NumberedSignalRun(void* self) {
  int32_t mine = ++gWaiterNumber;
  Semaphore_Signal(gSemaphore);
  lib_printf("waiter %d passed\n", mine);
}

static void SemaphoreOrder(void) {
  gSemaphore = QNNewOf("Semaphore");
  Semaphore_Signal(gSemaphore);
  void* threads[3];
  for (int i = 0; i < 3; ++i) {
    threads[i] = NewThread("NumberedSignaller", NumberedSignalRun, 0);
    threadRun(threads[i]);
  }
  for (int i = 0; i < 3; ++i) {
    lib_printf("release %d\n", i + 1);
    semaphore_release(gSemaphore);
  }
  for (int i = 0; i < 3; ++i) {
    AwaitEnd(threads[i]);
    RuntimeUnlockObject(threads[i]);
  }
  RuntimeUnlockObject(gSemaphore);
}

static int32_t gTried;

static void TryEnterRun(void* self) { gTried = CriticalSection_TryEnter(gSection); }

static void CriticalSections(void) {
  gSection = QNNewOf("CriticalSection");
  for (int i = 0; i < 3; ++i) criticalsection_enter(gSection);
  lib_printf("owner TryEnter: %d\n", CriticalSection_TryEnter(gSection));
  for (int leaves = 0; leaves <= 4; ++leaves) {
    void* other = NewThread("Trier", TryEnterRun, 0);
    threadRun(other);
    AwaitEnd(other);
    RuntimeUnlockObject(other);
    lib_printf("other thread's TryEnter after %d Leaves: %d\n", leaves, gTried);
    if (gTried) break;
    criticalsection_leave(gSection);
  }
  RuntimeUnlockObject(gSection);
}

/* ---- The exceptions, raised and caught in the image. ---- */

static void* gRunning;
static void* gMutex;

static void CallRun(void* thread) { threadRun(thread); }
static void SetStackSize(void* thread) { QNSetIntProperty(thread, "StackSize", 100000); }
static void CallConstructor(void* s) { Semaphore_Constructor(s, 0); }
static void CallRelease(void* s) { semaphore_release(s); }
static void CallLeave(void* cs) { criticalsection_leave(cs); }
static void CallMutexLeave(void* m) { MutexUnlock(m); }

static void IdleRun(void* self) {
  while (!gStop) YieldToNextThread();
}

/* Raises and catches on a thread of its own: the handler is found on the
 * thread's stack. */
static void LeaverRun(void* self) {
  Report("CriticalSection Leave by another thread", TryCall(CallLeave, gSection));
  Report("Mutex Leave by another thread", TryCall(CallMutexLeave, gMutex));
}

static void Exceptions(void) {
  gStop = 0;
  gRunning = NewThread("Idler", IdleRun, 0);
  lib_printf("StackSize before: %d\n", QNGetIntProperty(gRunning, "StackSize"));
  QNSetIntProperty(gRunning, "StackSize", 0);
  lib_printf("StackSize after setting 0: %d\n", QNGetIntProperty(gRunning, "StackSize"));
  QNSetIntProperty(gRunning, "Priority", 0);
  lib_printf("Priority after setting 0: %d\n", QNGetIntProperty(gRunning, "Priority"));
  lib_printf("state before Run: %d\n", QNGetIntProperty(gRunning, "State"));
  threadRun(gRunning);
  lib_printf("ThreadID is set while running: %s\n",
             QNGetIntProperty(gRunning, "ThreadID") ? "yes" : "no");
  Report("Run while running", TryCall(CallRun, gRunning));
  Report("StackSize while running", TryCall(SetStackSize, gRunning));
  gStop = 1;
  AwaitEnd(gRunning);
  lib_printf("ThreadID after the end: %d\n", QNGetIntProperty(gRunning, "ThreadID"));
  gStop = 0;
  Report("Run after the end", TryCall(CallRun, gRunning));
  gStop = 1;
  AwaitEnd(gRunning);
  RuntimeUnlockObject(gRunning);

  void* semaphore = QNNewOf("Semaphore");
  Report("Semaphore Constructor(0)", TryCall(CallConstructor, semaphore));
  Report("Release without a Signal", TryCall(CallRelease, semaphore));
  int32_t first = Semaphore_TrySignal(semaphore);
  int32_t second = Semaphore_TrySignal(semaphore);
  lib_printf("TrySignal after the clamp: %d, then %d\n", first, second);
  RuntimeUnlockObject(semaphore);

  gSection = QNNewOf("CriticalSection");
  criticalsection_enter(gSection);
  gMutex = QNNewOf("Mutex");
  MutexContructor(gMutex, 0);
  MutexLock(gMutex);
  void* leaver = NewThread("Leaver", LeaverRun, 0);
  threadRun(leaver);
  AwaitEnd(leaver);
  RuntimeUnlockObject(leaver);
  criticalsection_leave(gSection);
  MutexUnlock(gMutex);
  RuntimeUnlockObject(gSection);
  RuntimeUnlockObject(gMutex);
}

/* ---- Many threads, one after another. ---- */

static int32_t gRuns;
static void ShortRun(void* self) { ++gRuns; }

static int32_t VirtualKb(void) {
  static char buffer[1 << 16];
  return QNVirtualKb(buffer, sizeof buffer);
}

static void Many(void) {
  RuntimeClass* c = QNSubclass(gThreadClass, QN_STRING("Short"));
  QNSetEventHandler(c, "Run", (void*)ShortRun);
  int32_t early = 0;
  for (int32_t i = 0; i < 10000; ++i) {
    void* thread = RuntimeNewObject(c);
    threadRun(thread);
    RuntimeUnlockObject(thread);
    if (i == 500) early = VirtualKb();
  }
  YieldToNextThread();
  lib_printf("many: %d runs, virtual size grew by %d KB\n", gRuns, VirtualKb() - early);
}

/* ---- Every thread blocked and none asleep. ---- */

static void Deadlock(void) {
  void* idler = NewThread("Suspender", SelfSuspendRun, 0);
  threadRun(idler);
  void* semaphore = QNNewOf("Semaphore");
  Semaphore_Signal(semaphore);
  lib_printf("deadlock: the main thread blocks now\n");
  lib_fflush(0);
  Semaphore_Signal(semaphore);
  lib_printf("deadlock: went on\n");
}

/* ---- A thread that cannot be created. ---- */

/* Reserves the free address space in blocks of 256 MB, 16 MB and 1 MB, then
 * gives two of the smallest back: small allocations still succeed, a
 * thread's stack cannot be mapped. (An address-space rlimit would do the
 * same natively, but qemu-i386 does not apply that limit.) */
enum { kMaxReserved = 256 };
static void* gReserved[kMaxReserved];
static unsigned gReservedSize[kMaxReserved];
static int gReservedCount;

static void ReserveAddressSpace(void) {
  static const unsigned kSizes[] = {256u << 20, 16u << 20, 1u << 20};
  for (int k = 0; k < 3; ++k) {
    while (gReservedCount < kMaxReserved) {
      void* p = lib_mmap(0, kSizes[k], 0 /* PROT_NONE */, 0x22 /* MAP_PRIVATE|MAP_ANONYMOUS */,
                         -1, 0);
      if (p == (void*)-1) break;
      gReserved[gReservedCount] = p;
      gReservedSize[gReservedCount++] = kSizes[k];
    }
  }
  for (int i = 0; i < 2 && gReservedCount > 0; ++i) {
    --gReservedCount;
    lib_munmap(gReserved[gReservedCount], gReservedSize[gReservedCount]);
  }
}

static void ReleaseAddressSpace(void) {
  while (gReservedCount > 0) {
    --gReservedCount;
    lib_munmap(gReserved[gReservedCount], gReservedSize[gReservedCount]);
  }
}

static void NoStart(void) {
  void* thread = NewThread("Unborn", ShortRun, 0);
  ReserveAddressSpace();
  void* e = TryCall(CallRun, thread);
  ReleaseAddressSpace();
  lib_printf("nostart: raised %s\n", e ? QN_TEXT(QNClassOf(e)->className) : "nothing");
  if (e) RuntimeUnlockObject(e);
  lib_printf("nostart: state %d\n", QNGetIntProperty(thread, "State"));
  YieldToNextThread();
  AppSleepCurrentThread(0, 20);
  threadRun(thread);
  AwaitEnd(thread);
  lib_printf("nostart: a later Run ran it: %s\n", gRuns == 1 ? "yes" : "no");
  RuntimeUnlockObject(thread);
}

/* ---- One Mutex name across processes. ---- */

static void* NamedMutex(void) {
  const char* name = lib_getenv("QN_MUTEX_NAME");
  void* mutex = QNNewOf("Mutex");
  const QNString* text = QNBuilt(name);
  MutexContructor(mutex, text);
  RuntimeUnlockString(text);
  return mutex;
}

static void AwaitFile(const char* variable) {
  const char* path = lib_getenv(variable);
  while (lib_access(path, 0) != 0) AppSleepCurrentThread(0, 10);
}

static void MutexCase(const char* role) {
  void* mutex = NamedMutex();
  if (!lib_strcmp(role, "mutex-hold")) {
    MutexLock(mutex);
    lib_printf("holding\n");
    lib_fflush(0);
    AwaitFile("QN_MUTEX_GO");
    MutexUnlock(mutex);
    lib_printf("left\n");
    lib_fflush(0);
    AwaitFile("QN_MUTEX_END");
  } else if (!lib_strcmp(role, "mutex-try")) {
    int32_t got = MutexTryLock(mutex);
    lib_printf("TryEnter: %s\n", got ? "True" : "False");
    if (got) MutexUnlock(mutex);
  } else if (!lib_strcmp(role, "mutex-enter")) {
    lib_printf("entering\n");
    lib_fflush(0);
    int32_t start = NowMs();
    long cpu = lib_clock();
    MutexLock(mutex);
    lib_printf("entered after %d ms using %d ms of CPU\n", NowMs() - start,
               (int32_t)((lib_clock() - cpu) / 1000));
    MutexUnlock(mutex);
  }
  lib_fflush(0);
  RuntimeUnlockObject(mutex);
}

/* ---- Unnamed Mutexes: lock files of the process's own. ---- */

static void UnnamedMutexes(void) {
  void* kept = QNNewOf("Mutex");
  void* finalised = QNNewOf("Mutex");
  MutexContructor(kept, 0);
  MutexContructor(finalised, 0);
  MutexLock(kept);
  MutexLock(finalised);
  MutexUnlock(finalised);
  RuntimeUnlockObject(finalised);
  lib_printf("holding\n");
  lib_fflush(0);
  AwaitFile("QN_MUTEX_GO");
  /* kept is neither left nor finalised: the application ends holding it. */
}

/* ---- The main loop while a thread sleeps. ---- */

static void* gApp;
static int32_t gLoopTicks;

static void LoopRun(void* self) {
  void* current = (void*)QNGetIntProperty(gApp, "CurrentThread");
  lib_printf("loop: the Application's CurrentThread is the thread: %s\n",
             current == self ? "yes" : "no");
  RuntimeUnlockObject(current);
  for (int i = 0; i < 10; ++i) {
    ThreadSleep(self, 100, 0);
    ++gLoopTicks;
  }
  QN_ApplicationQuit(gApp);
}

static void Loop(void) {
  RuntimeRegisterAppObject(0);
  gApp = getAppObject();
  QNSetIntProperty(gApp, "AutoQuit", 0);
  void* thread = NewThread("LoopSleeper", LoopRun, 0);
  int32_t start = NowMs();
  long cpu = lib_clock();
  threadRun(thread);
  RuntimeRun();
  lib_printf("loop: %d sleeps in %d ms using %d ms of CPU\n", gLoopTicks, NowMs() - start,
             (int32_t)((lib_clock() - cpu) / 1000));
  RuntimeUnlockObject(thread);
  RuntimeUnlockObject(gApp);
}

void AppMain(void) {
  RuntimeInit();
  RuntimeInitExternalClasses();
  gThreadClass = RuntimeLookupClass(QN_STRING("Thread"));
  if (!gThreadClass) {
    lib_printf("no Thread class\n");
    return;
  }
  const char* which = lib_getenv("QN_THREADS_CASE");
  if (!which) {
    Priorities();
    SleepAndSuspend();
    Semaphores();
    SemaphoreOrder();
    CriticalSections();
    Exceptions();
  } else if (!lib_strcmp(which, "many")) {
    Many();
  } else if (!lib_strcmp(which, "deadlock")) {
    Deadlock();
  } else if (!lib_strcmp(which, "nostart")) {
    NoStart();
  } else if (!lib_strcmp(which, "loop")) {
    Loop();
  } else if (!lib_strcmp(which, "unnamed")) {
    UnnamedMutexes();
  } else {
    MutexCase(which);
  }
  lib_printf("done\n");
  lib_fflush(0);
  RuntimeExit();
}
