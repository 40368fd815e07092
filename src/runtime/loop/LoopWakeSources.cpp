/*
 * Asks each possible wake source in turn for its present state, stopping at the first that counts,
 * and stores nothing between calls.
 */
#include "runtime/loop/LoopWakeSources.h"

#include "runtime/core/UpperLayers.h"
#include "runtime/core/ApplicationObject.h"
#include "runtime/tasks/BackgroundTask.h"
#include "runtime/loop/Pollable.h"
#include "runtime/loop/Timer.h"
#include "runtime/threads/ThreadScheduler.h"

namespace {

bool AnyTimerRunning() {
  // A listed timer whose timeoutId is 0 does not count.
  for (TimerInstance* t = FirstTimer(); t; t = t->next)
    if (t->timeoutId) return true;
  return false;
}

bool AnotherThread() { return ThreadFirstLiveRecord() != ThreadMainRecord(); }

// The threads' own task stays once made; it only serves threads.
bool AnyOtherBackgroundTask() {
  // With the threads' task made, a count of 1 gives false (1 > 1); without it, 1 gives true (1 >
  // 0).
  return BackgroundTaskCount() > (ThreadBackgroundTaskMade() ? 1 : 0);
}

}  // namespace

bool MainLoopCanWake() {
  return ApplicationObject() || ConsoleApplicationObject() || WindowLayer().chainHead() ||
         AnyTimerRunning() || NetLayer().anyOpen() || AnotherThread() ||
         PollableListCount() > 0 || AnyOtherBackgroundTask();
}
