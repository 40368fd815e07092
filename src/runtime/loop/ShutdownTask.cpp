#include "runtime/loop/ShutdownTask.h"

#include <algorithm>
#include <vector>

#include "support/platform/ShutdownWork.h"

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

namespace {

// A piece of support work run as a shutdown task.
class ShutdownWorkTask : public runShutdownTask {
 public:
  explicit ShutdownWorkTask(ShutdownWork work) : mWork(work) {}
  ~ShutdownWorkTask() override { mWork(); }

 private:
  ShutdownWork mWork;
};

void ScheduleWork(ShutdownWork work) { new ShutdownWorkTask(work); }

}  // namespace

void InstallShutdownWorkRegistrar() { SetShutdownWorkRegistrar(ScheduleWork); }
