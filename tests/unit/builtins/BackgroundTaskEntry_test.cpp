// The back-edge check of compiled loops serves the due background tasks at
// most once per tick.
#include <gtest/gtest.h>

#include "builtins/text/NumberText.h"
#include "runtime/tasks/BackgroundTask.h"
#include "support/memory/Toolbox.h"

namespace {

class CountingTask : public BackgroundTask {
 public:
  CountingTask() : BackgroundTask(0) {}
  void Service() override { served++; }
  int served = 0;
};

// Waits for the start of a new tick, so that what follows has most of one.
void NextTick() {
  uint32_t now = QN::TickCount();
  while (QN::TickCount() == now) {
  }
}

TEST(BackgroundTaskEntry, WorksOncePerTick) {
  CountingTask task;
  int32_t first = -1, second = -2;
  int served = 0;
  // A tick may end between the two calls on a busy machine: try a few times.
  for (int attempt = 0; attempt < 5 && first != second; attempt++) {
    NextTick();
    task.served = 0;
    first = RuntimeBackgroundTask();
    second = RuntimeBackgroundTask();
    served = task.served;
  }
  ASSERT_EQ(first, second);
  EXPECT_EQ(1, served);
  NextTick();
  RuntimeBackgroundTask();
  EXPECT_EQ(2, task.served);
}

}  // namespace
