// Work that must run once when the application has finished: a subclass
// does it in its destructor. Tasks run last registered first.
#pragma once

class runShutdownTask {
 public:
  runShutdownTask();           // registers: the new task is the newest
  virtual ~runShutdownTask();  // unregisters
  runShutdownTask(const runShutdownTask&) = delete;
  runShutdownTask& operator=(const runShutdownTask&) = delete;
};

// Destroys the newest task until none is left. A task registered while the
// tasks run is the newest and runs next.
void RunShutdownTasks();

// Lets the support library schedule its work at quit (closing data files,
// removing temporary files) as shutdown tasks. Called at start-up.
void InstallShutdownWorkRegistrar();
