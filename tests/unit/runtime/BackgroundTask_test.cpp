#include <glib.h>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "runtime/tasks/BackgroundTask.h"
#include "runtime/loop/Pollable.h"
#include "support/memory/Toolbox.h"

namespace {

class CountingTask : public BackgroundTask {
 public:
  explicit CountingTask(int32_t period) : BackgroundTask(period) {}
  void Service() override {
    served++;
    if (onService) onService(this);
  }
  int served = 0;
  std::function<void(CountingTask*)> onService;
};

// The monotonic time (in microseconds) at which the task's timeout fires,
// read from its GLib source.
int64_t ReadyTime(const BackgroundTask& task) {
  GSource* source = g_main_context_find_source_by_id(nullptr, task.timeoutId);
  return source ? g_source_get_ready_time(source) : -1;
}

TEST(BackgroundTask, ATaskRunsOnATimeoutOfItsPeriodInTicks) {
  struct Case {
    int32_t period;
    int64_t low, high;  // the timeout in ms lies in (low, high]
  } cases[] = {{1, 8, 16}, {60, 900, 1000}, {30, 400, 500},
               // Long periods: the margin only allows for a slow machine.
               {5184000, 86400000 - 60000, 86400000},  // a day
               {0x7FFFFFFF, 4294967295 - 60000, 4294967295}};  // GLib's longest wait
  for (const Case& c : cases) {
    // The timeout was armed somewhere between before and after: a busy
    // machine may stop us for a while in between, so each bound is checked
    // against the end of the window that cannot flatter it.
    int64_t before = g_get_monotonic_time();
    CountingTask task(c.period);
    int64_t after = g_get_monotonic_time();
    ASSERT_NE(task.timeoutId, 0u);
    int64_t ready = ReadyTime(task);
    EXPECT_GT((ready - before) / 1000, c.low) << "period " << c.period;
    EXPECT_LE((ready - after) / 1000, c.high) << "period " << c.period;
  }
  EXPECT_EQ(BackgroundTaskCount(), 0);
}

TEST(BackgroundTask, TheTimeoutServesTheTaskAndStaysUntilStopped) {
  CountingTask task(1);
  gint64 end = g_get_monotonic_time() + 2000000;
  while (task.served < 3 && g_get_monotonic_time() < end) g_main_context_iteration(nullptr, TRUE);
  EXPECT_GE(task.served, 3);
  EXPECT_FALSE(BackgroundTaskAnyUntimed());
  BackgroundTaskStopTimeout(&task);
  EXPECT_EQ(task.timeoutId, 0u);
  EXPECT_TRUE(BackgroundTaskAnyUntimed());
  BackgroundTaskStartTimeout(&task);
  EXPECT_NE(task.timeoutId, 0u);
  EXPECT_FALSE(BackgroundTaskAnyUntimed());
}

TEST(BackgroundTask, TheLoopServesOnlyUntimedTasksAndNoMoreOftenThanTheirPeriod) {
  CountingTask timed(600);
  CountingTask untimed(6);  // 100 ms
  BackgroundTaskStopTimeout(&untimed);
  gint64 end = g_get_monotonic_time() + 350000;
  while (g_get_monotonic_time() < end) {
    BackgroundTaskServeDue(true);
    g_usleep(2000);
  }
  EXPECT_EQ(timed.served, 0);
  // Due at once (never served), then every 6 ticks: 4 times in 350 ms,
  // give or take the tick clock's granularity (fewer on a busy machine,
  // never more).
  EXPECT_GE(untimed.served, 2);
  EXPECT_LE(untimed.served, 5);
  // From the compiled code's back-edges the timed task is served too.
  BackgroundTaskServeDue(false);
  EXPECT_EQ(timed.served, 1);
}

TEST(BackgroundTask, ATaskMayDestroyItselfOrAnotherWhileTheListIsWalked) {
  // Served last first: the third task deletes the first, the second
  // deletes itself; the walk goes on, serves no task twice and none that
  // has gone.
  CountingTask* first = new CountingTask(0);
  CountingTask* second = new CountingTask(0);
  CountingTask* third = new CountingTask(0);
  int firstServed = 0;
  first->onService = [&](CountingTask*) { firstServed++; };
  second->onService = [](CountingTask* self) { delete self; };
  third->onService = [&](CountingTask*) {
    delete first;
    first = nullptr;
  };
  BackgroundTaskServeDue(false);
  EXPECT_EQ(third->served, 1);
  EXPECT_EQ(firstServed, 0);
  EXPECT_EQ(BackgroundTaskCount(), 1);
  delete third;
  EXPECT_EQ(BackgroundTaskCount(), 0);
}

class Recorder : public Pollable {
 public:
  explicit Recorder(std::vector<int>* log, int id) : log(log), id(id) {}
  void Poll() override {
    log->push_back(id);
    if (removeSelf) PollableListRemove(this);
  }
  std::vector<int>* log;
  int id;
  bool removeSelf = false;
};

TEST(Pollable, AllArePolledLastFirstAndMayRemoveThemselves) {
  std::vector<int> log;
  Recorder a(&log, 1), b(&log, 2), c(&log, 3);
  PollableListAdd(&a);
  PollableListAdd(&b);
  PollableListAdd(&c);
  c.removeSelf = true;
  // One that removes an earlier one: that one is not polled, and no other
  // is polled twice.
  Recorder d(&log, 4);
  PollableListAdd(&d);
  struct Remover : Pollable {
    Pollable* victim;
    void Poll() override { PollableListRemove(victim); PollableListRemove(this); }
  } remover;
  remover.victim = &d;
  PollableListAdd(&remover);
  PollableListPollAll();
  EXPECT_EQ(log, (std::vector<int>{3, 2, 1}));
  EXPECT_EQ(PollableListCount(), 2);
  log.clear();
  PollableListPollAll();
  EXPECT_EQ(log, (std::vector<int>{2, 1}));

  // Removing one that is not listed changes nothing; a listed one goes
  // once per removal, its last occurrence first.
  PollableListRemove(&c);
  EXPECT_EQ(PollableListCount(), 2);
  PollableListAdd(&a);
  PollableListRemove(&a);
  log.clear();
  PollableListPollAll();
  EXPECT_EQ(log, (std::vector<int>{2, 1}));
  PollableListRemove(&a);
  PollableListRemove(&b);
  EXPECT_EQ(PollableListCount(), 0);
}

TEST(UserCancelled, TheLatchFollowsTheKeyAndIsCleared) {
  // No key reads as held here: a poll answers false and leaves it clear.
  EXPECT_FALSE(PollUserCancelled());
  EXPECT_FALSE(UserCancelledLatch());
  ClearUserCancelled();
  EXPECT_FALSE(UserCancelledLatch());
  DisableAutoWaitCursor();
  DisableAutoWaitCursor();
  EnableAutoWaitCursor();
  EXPECT_EQ(AutoWaitCursorCount(), 1);
  EnableAutoWaitCursor();
}

}  // namespace
