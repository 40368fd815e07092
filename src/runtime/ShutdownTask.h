// Work that must run once when the application has finished: a subclass
// does it in its destructor. Tasks run last registered first.
#pragma once

class runShutdownTask {
 public:
  runShutdownTask();           // registers: the new task becomes the head
  virtual ~runShutdownTask();  // unregisters
  runShutdownTask(const runShutdownTask&) = delete;
  runShutdownTask& operator=(const runShutdownTask&) = delete;

  runShutdownTask* next;
};

// Destroys the head of the list until the list is empty. A task registered
// while the tasks run becomes the head and runs next.
void RunShutdownTasks();
