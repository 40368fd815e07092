// Periodic work of runtime services without threads of their own. A task
// normally runs from its own GLib timeout; once it gives the timeout up the
// main loop serves it when its period (in ticks of 1/60 s) has passed.
#pragma once
#include <stdint.h>

class BackgroundTask {
 public:
  // Starts the task's timeout and appends it to the task list.
  explicit BackgroundTask(int32_t period);
  // Stops the timeout and takes the task off the list.
  virtual ~BackgroundTask();
  virtual void Service() {}

  BackgroundTask(const BackgroundTask&) = delete;
  BackgroundTask& operator=(const BackgroundTask&) = delete;

  uint32_t timeoutId = 0;  // 0: served by the main loop
  int32_t lastRun = 0;     // ticks when the main loop last served it
  int32_t period;          // ticks
};

// Replaces any current timeout by one of period * 1000 / 60 ms.
void BackgroundTaskStartTimeout(BackgroundTask* task);
// Removes the timeout; from then on the main loop serves the task.
void BackgroundTaskStopTimeout(BackgroundTask* task);
// Serves the due tasks, last first. From the loop only the tasks without a
// timeout are looked at; the compiled code's back-edge calls pass false so
// that timed tasks run while its code keeps the loop from running.
void BackgroundTaskServeDue(bool fromLoop);
// Some task has no timeout (then the loop must not sleep).
bool BackgroundTaskAnyUntimed();
int32_t BackgroundTaskCount();

// The user-cancelled latch: whether Escape was held at the last query.
void UpdateUserCancelledFlag();
// One non-blocking event iteration, then a fresh query; the latch.
bool PollUserCancelled();
void ClearUserCancelled();
bool UserCancelledLatch();

// A counter of requests to suppress the automatic wait cursor; nothing
// shows a wait cursor on this platform.
extern "C" {
void DisableAutoWaitCursor();
void EnableAutoWaitCursor();
}
int32_t AutoWaitCursorCount();
