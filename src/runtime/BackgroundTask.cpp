/*
 * Runs tasks at intervals, either from a GLib timeout of their own or from the main loop. A new
 * task starts its timeout and joins the list; its destructor undoes both. Once its timeout is
 * stopped, a task stays listed and depends on BackgroundTaskServeDue.
 */
#include "runtime/BackgroundTask.h"

#include <glib.h>

#include <stddef.h>

#include <vector>

#include "support/Toolbox.h"

namespace {

std::vector<BackgroundTask*>& Tasks() {
  static std::vector<BackgroundTask*>* tasks = new std::vector<BackgroundTask*>;
  return *tasks;
}

gboolean BackgroundTaskTimeoutCallback(gpointer data) {
  static_cast<BackgroundTask*>(data)->Service();
  return TRUE;  // the timeout stays until the task stops it
}

}  // namespace

BackgroundTask::BackgroundTask(int32_t period) : period(period) {
  BackgroundTaskStartTimeout(this);
  Tasks().push_back(this);
}

BackgroundTask::~BackgroundTask() {
  BackgroundTaskStopTimeout(this);
  std::vector<BackgroundTask*>& tasks = Tasks();
  for (size_t i = tasks.size(); i-- > 0;)
    if (tasks[i] == this) tasks.erase(tasks.begin() + (ptrdiff_t)i);
}

void BackgroundTaskStartTimeout(BackgroundTask* task) {
  if (!task) return;
  // Stopping first keeps a task to one timeout, so starting again does not serve it twice as
  // often.
  BackgroundTaskStopTimeout(task);
  // Periods are in ticks of 1/60 second: 30 ticks become 500 ms, and 1 tick becomes 16 ms.
  guint ms = task->period > 0 ? (guint)task->period * 1000u / 60u : 0u;
  task->timeoutId = g_timeout_add(ms, BackgroundTaskTimeoutCallback, task);
}

void BackgroundTaskStopTimeout(BackgroundTask* task) {
  if (!task || !task->timeoutId) return;
  g_source_remove(task->timeoutId);
  task->timeoutId = 0;
}

void BackgroundTaskServeDue(bool fromLoop) {
  std::vector<BackgroundTask*>& tasks = Tasks();
  int32_t now = (int32_t)QN::TickCount();
  // The count is read again at every step: a task may remove itself or
  // others while it is served.
  for (size_t i = tasks.size(); i-- > 0;) {
    if (i >= tasks.size()) continue;
    BackgroundTask* task = tasks[i];
    // GLib already serves tasks that have a timeout, so the loop skips them.
    if (fromLoop && task->timeoutId) continue;
    // With a period of 30 and a last run at tick 1000, the task waits at 1029 and runs at 1030.
    if (now - task->lastRun < task->period) continue;
    // Written before the call, because Service may delete the task.
    task->lastRun = (int32_t)QN::TickCount();
    task->Service();
  }
}

bool BackgroundTaskAnyUntimed() {
  for (BackgroundTask* task : Tasks())
    if (!task->timeoutId) return true;
  return false;
}

int32_t BackgroundTaskCount() { return (int32_t)Tasks().size(); }
