// The task through which the main loop yields to the other threads once
// per iteration. It has no GTK timeout, so the loop serves it every time.
#include "runtime/BackgroundTask.h"
#include "runtime/threads/ThreadScheduler.h"

namespace {

class ThreadBackgroundTask : public BackgroundTask {
 public:
  ThreadBackgroundTask() : BackgroundTask(0) { BackgroundTaskStopTimeout(this); }
  void Service() override {
    if (!ThreadSwitchingHeld()) ThreadYield();
  }
};

ThreadBackgroundTask* sThreadBackgroundTask = nullptr;

}  // namespace

void ThreadEnsureBackgroundTask() {
  // Lives until the process ends.
  if (!sThreadBackgroundTask) sThreadBackgroundTask = new ThreadBackgroundTask();
}
