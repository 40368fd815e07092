// The task through which the main loop yields to the other threads. While
// another thread is ready it has no GTK timeout, so the loop serves it on
// every iteration and never waits for events (the others could not run
// while it waited). While the others only sleep, a timeout until the first
// wake lets the loop wait for events meanwhile instead of spinning; with
// no other thread that could run, a long one does.
#include "runtime/tasks/BackgroundTask.h"
#include "runtime/threads/ThreadScheduler.h"

namespace {

constexpr uint32_t kIdlePeriodMs = 1000;

class ThreadBackgroundTask : public BackgroundTask {
 public:
  ThreadBackgroundTask() : BackgroundTask(0) { BackgroundTaskStopTimeout(this); }

  void Service() override {
    // The timeout only ends the loop's wait: the yield itself comes at the
    // loop's next service, outside GTK's dispatch, like any other.
    if (timeoutId) {
      ServeEveryIteration();
      return;
    }
    if (!ThreadSwitchingHeld()) ThreadYield();
    Pace();
  }

  void ServeEveryIteration() {
    BackgroundTaskStopTimeout(this);
    period = 0;
  }

 private:
  void Pace() {
    uint32_t ms = kIdlePeriodMs;
    switch (ThreadOthersOutlook(&ms)) {
      case kAnotherThreadReady:
        ServeEveryIteration();
        return;
      case kOthersOnlyAsleep:
      case kNoOtherRunnable:
        if (ms > kIdlePeriodMs) ms = kIdlePeriodMs;
        break;
    }
    // In ticks of 1/60 s, rounded up, so the timeout does not fire early.
    int32_t ticks = (int32_t)((ms * 60 + 999) / 1000);
    if (ticks < 1) ticks = 1;
    if (timeoutId && period == ticks) return;
    period = ticks;
    BackgroundTaskStartTimeout(this);
  }
};

ThreadBackgroundTask* sThreadBackgroundTask = nullptr;

}  // namespace

void ThreadEnsureBackgroundTask() {
  // Lives until the process ends.
  if (!sThreadBackgroundTask) sThreadBackgroundTask = new ThreadBackgroundTask();
  sThreadBackgroundTask->ServeEveryIteration();
}

bool ThreadBackgroundTaskMade() { return sThreadBackgroundTask != nullptr; }

void ThreadWakeMainLoop() {
  if (sThreadBackgroundTask) sThreadBackgroundTask->ServeEveryIteration();
}
