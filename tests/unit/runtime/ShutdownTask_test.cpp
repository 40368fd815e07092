/*
 * Checks the order in which shutdown tasks run. A task joins the list when constructed and does
 * its work in its destructor, which here appends a letter to gRan. RunShutdownTasks destroys the
 * newest first, so tasks are made with new; deleting one early takes it off the list.
 */
#include "runtime/loop/ShutdownTask.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string gRan;

class Task : public runShutdownTask {
 public:
  explicit Task(char name) : name_(name) {}
  ~Task() override { gRan += name_; }

 private:
  char name_;
};

// A task whose work registers another task.
class Spawner : public runShutdownTask {
 public:
  ~Spawner() override {
    gRan += 'S';
    new Task('N');
  }
};

TEST(ShutdownTask, NoTaskReturnsAtOnce) {
  gRan.clear();
  RunShutdownTasks();
  EXPECT_EQ("", gRan);
}

TEST(ShutdownTask, LastRegisteredRunsFirst) {
  gRan.clear();
  new Task('A');
  new Task('B');
  new Task('C');
  RunShutdownTasks();
  EXPECT_EQ("CBA", gRan);
  RunShutdownTasks();  // the list is empty now
  EXPECT_EQ("CBA", gRan);
}

TEST(ShutdownTask, TaskDestroyedEarlyDoesNotRun) {
  gRan.clear();
  new Task('A');
  Task* b = new Task('B');
  new Task('C');
  delete b;  // its owner no longer needs it: it runs its work now, once
  EXPECT_EQ("B", gRan);
  RunShutdownTasks();
  EXPECT_EQ("BCA", gRan);
}

TEST(ShutdownTask, HeadAndTailCanLeave) {
  gRan.clear();
  Task* a = new Task('A');
  new Task('B');
  Task* c = new Task('C');
  delete c;
  delete a;
  gRan.clear();
  RunShutdownTasks();
  EXPECT_EQ("B", gRan);
}

// The next task is chosen after each one finishes: C runs, then S registers N, which is now newer
// than A and runs before it.
TEST(ShutdownTask, TaskRegisteredDuringTheRunRunsNext) {
  gRan.clear();
  new Task('A');
  new Spawner();
  new Task('C');
  RunShutdownTasks();
  EXPECT_EQ("CSNA", gRan);
}

}  // namespace
