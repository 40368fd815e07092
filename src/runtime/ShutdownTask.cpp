#include "runtime/ShutdownTask.h"

#include <algorithm>
#include <vector>

namespace {

// Oldest first. The tasks belong to the list: RunShutdownTasks deletes them
// (a task deleted earlier by its owner leaves the list itself). Never
// destroyed, so tasks can register until the process ends.
std::vector<runShutdownTask*>& Tasks() {
  static std::vector<runShutdownTask*>* tasks = new std::vector<runShutdownTask*>;
  return *tasks;
}

}  // namespace

runShutdownTask::runShutdownTask() { Tasks().push_back(this); }

runShutdownTask::~runShutdownTask() {
  std::vector<runShutdownTask*>& tasks = Tasks();
  auto found = std::find(tasks.rbegin(), tasks.rend(), this);
  if (found != tasks.rend()) tasks.erase(std::next(found).base());
}

void RunShutdownTasks() {
  while (!Tasks().empty()) delete Tasks().back();
}
