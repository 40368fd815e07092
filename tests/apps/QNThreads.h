/* What sample applications with threads of their own declare: the entry
 * points of Thread, Semaphore, CriticalSection and Mutex as compiled code
 * calls them, the states a Thread's State reports, and objects of those
 * classes made by name. */
#ifndef QN_TESTS_APPS_QNTHREADS_H
#define QN_TESTS_APPS_QNTHREADS_H

#include "QNRuntime.h"

void YieldToNextThread(void);
void* QUILGetCurrentThread(void);
void AppSleepCurrentThread(void* app, int32_t ms);
void threadRun(void* thread);
void ThreadSuspend(void* thread);
void ThreadResume(void* thread);
void ThreadSleep(void* thread, int32_t ms, int32_t wakeEarly);

void Semaphore_Constructor(void* s, int32_t initialCount);
void Semaphore_Signal(void* s);
int32_t Semaphore_TrySignal(void* s);
void semaphore_release(void* s);
void criticalsection_enter(void* cs);
int32_t CriticalSection_TryEnter(void* cs);
void criticalsection_leave(void* cs);
void MutexContructor(void* m, const QNString* name);
void MutexLock(void* m);
int32_t MutexTryLock(void* m);
void MutexUnlock(void* m);

QN_LIBC(unsigned, strlen, (const char*));
const QNString* QUILBuildString(const char* bytes, int32_t length);

/* A string record of the text, for a call that borrows it (the caller
 * releases it after the call). */
static inline const QNString* QNBuilt(const char* text) {
  return QUILBuildString(text, lib_strlen(text));
}

/* A new object of the class named className (Thread, Semaphore, ...). */
static inline void* QNNewOf(const char* className) {
  const QNString* name = QNBuilt(className);
  void* object = RuntimeNewObject(RuntimeLookupClass(name));
  RuntimeUnlockString(name);
  return object;
}

enum { kRunning = 0, kWaiting = 1, kSuspended = 2, kSleeping = 3, kNotRunning = 4 };

#endif
