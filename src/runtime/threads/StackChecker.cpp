/*
 * Measures the calling thread's stack window and stores its lower end in the thread's record and
 * in one process-wide limit, which the getter and setter share.
 */
#include "runtime/threads/StackChecker.h"

#include "runtime/threads/ThreadScheduler.h"

namespace {
constexpr int32_t kMainThreadPriority = 5;
}

extern "C" void QUILInitStackChecker(int32_t stackWindow) {
  uint32_t top = (uint32_t)(uintptr_t)__builtin_frame_address(0);
  // Stacks grow down, so a window of 65536 puts the limit 0x10000 below top.
  uint32_t limit = top - (uint32_t)stackWindow;
  ThreadSetStackLimit(limit);
  ThreadRecord* current = ThreadCurrentRecord();
  if (!current) return;
  current->mStackLimit = limit;
  current->mStackTop = top;
  if (current == ThreadMainRecord()) ThreadSetRecordSlots(nullptr, kMainThreadPriority);
}

extern "C" void RuntimeStackCheck() {}

extern "C" uint32_t QUILGetStackLimit() { return ThreadStackLimit(); }
extern "C" void QUILSetStackLimit(uint32_t limit) { ThreadSetStackLimit(limit); }
