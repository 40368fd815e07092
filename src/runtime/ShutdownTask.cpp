#include "runtime/ShutdownTask.h"

namespace {
runShutdownTask* gShutdownHead = nullptr;
}

runShutdownTask::runShutdownTask() : next(gShutdownHead) { gShutdownHead = this; }

runShutdownTask::~runShutdownTask() {
  for (runShutdownTask** link = &gShutdownHead; *link; link = &(*link)->next) {
    if (*link == this) {
      *link = next;
      return;
    }
  }
}

void RunShutdownTasks() {
  while (gShutdownHead) delete gShutdownHead;
}
