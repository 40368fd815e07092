#include "runtime/tasks/BackgroundTask.h"

#include <glib.h>

#include <stddef.h>

#include <algorithm>
#include <vector>

#include "support/memory/Toolbox.h"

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
  BackgroundTaskStopTimeout(task);
  // In 64 bits: a period of a day (5,184,000 ticks) times 1000 does not fit
  // in 32, and wrapped it would serve the task far too often. Periods beyond
  // GLib's longest wait (49 days) get that wait.
  uint64_t wanted = task->period > 0 ? (uint64_t)task->period * 1000u / 60u : 0u;
  guint ms = wanted > G_MAXUINT ? G_MAXUINT : (guint)wanted;
  task->timeoutId = g_timeout_add(ms, BackgroundTaskTimeoutCallback, task);
}

void BackgroundTaskStopTimeout(BackgroundTask* task) {
  if (!task || !task->timeoutId) return;
  g_source_remove(task->timeoutId);
  task->timeoutId = 0;
}

void BackgroundTaskServeDue(bool fromLoop) {
  int32_t now = (int32_t)QN::TickCount();
  // A task may add or remove tasks (itself among them) while it is served:
  // walk a snapshot, and skip the tasks that have left the list meanwhile,
  // so that none is served twice or after its end.
  std::vector<BackgroundTask*> snapshot = Tasks();
  for (size_t i = snapshot.size(); i-- > 0;) {
    BackgroundTask* task = snapshot[i];
    const std::vector<BackgroundTask*>& tasks = Tasks();
    if (std::find(tasks.begin(), tasks.end(), task) == tasks.end()) continue;
    if (fromLoop && task->timeoutId) continue;
    if (now - task->lastRun < task->period) continue;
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
