// The dialect's Thread class: its Run event runs on a POSIX thread of its
// own under the cooperative scheduler. Compiled code subclasses it, so the
// instance layout is fixed.
#pragma once
#include <stddef.h>
#include <stdint.h>

#include "objects/core/RuntimeObject.h"
#include "objects/classes/Events.h"
#include "objects/classes/ObjectDefinition.h"
#include "runtime/threads/ThreadScheduler.h"

struct ThreadInstance {
  RuntimeObject header;
  ThreadRecord* record;  // while the thread runs, else nil
  int32_t stackSize;     // 0 or less: the default
  int32_t priority;
};
static_assert(offsetof(ThreadInstance, record) == 24, "Thread layout");
static_assert(offsetof(ThreadInstance, stackSize) == 28, "Thread layout");
static_assert(offsetof(ThreadInstance, priority) == 32, "Thread layout");
static_assert(sizeof(ThreadInstance) == 36, "Thread layout");

inline ThreadInstance* ThreadFields(RuntimeObject* thread) {
  return reinterpret_cast<ThreadInstance*>(thread);
}

// The constants of the class (compiled into code by the compiler).
enum ThreadStateValue : int32_t {
  kThreadRunning = 0,
  kThreadWaiting = 1,
  kThreadSuspended = 2,
  kThreadSleeping = 3,
  kThreadNotRunning = 4,
};
enum : int32_t {
  kThreadLowestPriority = 1,
  kThreadNormalPriority = 5,
  kThreadHighPriority = 10,
  kThreadDefaultStackSize = 65536,
};

// The class definition "Thread", built once on first request.
ObjectDefinition* ThreadClassDefinition();
extern const ClassSpec kThreadClass;

// Run: the thread's work, on the thread itself.
inline Event<void(RuntimeObject*)> ThreadRunEvent{ThreadClassDefinition, "Run", "",
                                                  kRowConsoleSafe};

// The POSIX start routine of every dialect thread; arg is its record.
void* ThreadStartRoutine(void* arg);

extern "C" {
void ThreadInitializer(RuntimeObject* thread);
void threadRun(RuntimeObject* thread);
void ThreadSuspend(RuntimeObject* thread);
void ThreadResume(RuntimeObject* thread);
void ThreadSleep(RuntimeObject* thread, int32_t milliseconds, bool wakeEarly);
int32_t ThreadGetStackSize(RuntimeObject* thread, int32_t parameter);
void ThreadSetStackSize(RuntimeObject* thread, int32_t parameter, int32_t value);
int32_t ThreadGetID(RuntimeObject* thread, int32_t parameter);
int32_t ThreadGetPriority(RuntimeObject* thread, int32_t parameter);
void ThreadSetPriority(RuntimeObject* thread, int32_t parameter, int32_t value);
int32_t ThreadGetState(RuntimeObject* thread, int32_t parameter);
int32_t DebuggerThreadCount();
RuntimeObject* DebuggerThreadLookup(int32_t ignored, int32_t index);
}
