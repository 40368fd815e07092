#include <glib.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "objects/ObjectTestSupport.h"
#include "runtime/tasks/BackgroundTask.h"
#include "runtime/loop/LoopView.h"
#include "runtime/loop/LoopWakeSources.h"
#include "runtime/loop/MainLoop.h"
#include "runtime/loop/MainLoopViews.h"
#include "runtime/loop/Pollable.h"
#include "runtime/core/RuntimeMain.h"
#include "runtime/startup/RuntimeStartup.h"

namespace {

class LoopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RuntimeResetLoopForTesting();
    // Nothing left over from earlier tests may wake the wait.
    while (g_main_context_iteration(nullptr, FALSE)) {
    }
  }
  void TearDown() override { RuntimeResetLoopForTesting(); }
};

class CountingTask : public BackgroundTask {
 public:
  explicit CountingTask(int32_t period) : BackgroundTask(period) {}
  void Service() override { served++; }
  int served = 0;
};

struct CountingPollable : Pollable {
  void Poll() override { polls++; }
  int polls = 0;
};

double ElapsedMs(gint64 since) { return (g_get_monotonic_time() - since) / 1000.0; }

TEST_F(LoopTest, AnIterationSleepsInTheEventWaitOnlyWhenEveryTaskHasATimeout) {
  {
    CountingTask task(12);  // 200 ms
    gint64 start = g_get_monotonic_time();
    RuntimeDoEventsOnce(true);
    // Woken by the task's own timeout.
    EXPECT_GE(ElapsedMs(start), 150);
    EXPECT_EQ(task.served, 1);
  }
  // A task without a timeout keeps the loop from sleeping (the timed task
  // would wake it only after 10 s); the loop serves it itself.
  CountingTask timed(600);
  CountingTask untimed(600);
  BackgroundTaskStopTimeout(&untimed);
  gint64 start = g_get_monotonic_time();
  RuntimeDoEventsOnce(true);
  EXPECT_LT(ElapsedMs(start), 5000);
  EXPECT_EQ(untimed.served, 1);
  EXPECT_EQ(timed.served, 0);
}

TEST_F(LoopTest, DoEventsRunsOneIterationWithoutSleeping) {
  CountingTask task(60);
  CountingPollable pollable;
  PollableListAdd(&pollable);
  int32_t before = RuntimeMainLoopIterationCount();
  gint64 start = g_get_monotonic_time();
  RuntimeDoEvents(0, -1);
  EXPECT_LT(ElapsedMs(start), 500);  // the task's timeout is 1 s away
  EXPECT_EQ(RuntimeMainLoopIterationCount(), before + 1);
  EXPECT_EQ(pollable.polls, 1);
  // With milliseconds it sleeps after the iteration.
  start = g_get_monotonic_time();
  RuntimeDoEvents(0, 120);
  EXPECT_GE(ElapsedMs(start), 110);
  EXPECT_EQ(pollable.polls, 2);
  PollableListRemove(&pollable);
}

TEST_F(LoopTest, PollablesAreNotStarvedWhileNoEventArrives) {
  CountingPollable pollable;
  PollableListAdd(&pollable);
  gint64 start = g_get_monotonic_time();
  for (int i = 0; i < 3; i++) RuntimeDoEventsOnce(true);
  EXPECT_EQ(pollable.polls, 3);
  EXPECT_LT(ElapsedMs(start), 1000);
  PollableListRemove(&pollable);
}

TEST_F(LoopTest, TheLoopEndsAfterTheIterationThatSawTheQuitFlag) {
  struct Quitter : Pollable {
    void Poll() override {
      if (++polls == 2) RuntimeRequestQuit();
    }
    int polls = 0;
  } quitter;
  PollableListAdd(&quitter);
  RuntimeMainLoop();
  EXPECT_EQ(quitter.polls, 2);
  EXPECT_TRUE(RuntimeQuitRequested());
  // The flag stays: a later loop does no iteration.
  RuntimeMainLoop();
  EXPECT_EQ(quitter.polls, 2);
  PollableListRemove(&quitter);
}

// Without an application object, a window, a running timer, a socket, a
// thread, a pollable or a background task nothing could ever end the
// loop's wait: RuntimeRun reports that and returns, the quit flag set.
TEST_F(LoopTest, RunEndsWhenNothingCouldEverWakeTheLoop) {
  FailureCapture failures;
  EXPECT_FALSE(MainLoopCanWake());
  {
    CountingPollable pollable;
    PollableListAdd(&pollable);
    EXPECT_TRUE(MainLoopCanWake());
    PollableListRemove(&pollable);
  }
  {
    CountingTask task(600);
    EXPECT_TRUE(MainLoopCanWake());
  }
  RuntimeRun();
  EXPECT_TRUE(failures.Saw("MainLoopCanWake()"));
  EXPECT_TRUE(RuntimeQuitRequested());
  EXPECT_EQ(RuntimeExitStatus(), kNothingToWaitForExitStatus);
  EXPECT_EQ(RuntimeMainLoopIterationCount(), 0);
  RuntimeSetExitStatus(0);
  RuntimeResetRunOnce();
}

TEST_F(LoopTest, ANullStepIsReportedAndTheIterationRunsAnyway) {
  FailureCapture failures;
  // A task without a timeout keeps the step from waiting for events.
  CountingTask untimed(600);
  BackgroundTaskStopTimeout(&untimed);
  int32_t before = RuntimeMainLoopIterationCount();
  RuntimeDoEventsOnce(false);
  RuntimeCallLoopStep(nullptr);
  EXPECT_TRUE(failures.Saw("fp"));
  EXPECT_EQ(RuntimeMainLoopIterationCount(), before + 2);
}

class LoggingPane : public LoopView {
 public:
  LoggingPane(std::vector<std::string>* log, const char* name) : log(log), name(name) {}
  void Idle() override { log->push_back(name + " idle"); }
  void FocusLost() override {
    log->push_back(name + " lost");
    if (redirect) RuntimeSetFocusView(redirect);
  }
  void FocusGained() override { log->push_back(name + " gained"); }
  LoopView* GetFocusTarget() override { return target ? target : this; }
  int32_t MouseDrag(int32_t h, int32_t v) override {
    log->push_back(name + " drag " + std::to_string(h) + "," + std::to_string(v));
    return 7;
  }
  void WindowToLocal(int32_t* h, int32_t* v) override {
    *h -= 10;
    *v -= 20;
  }
  std::vector<std::string>* log;
  std::string name;
  LoopView* target = nullptr;
  LoopView* redirect = nullptr;
};

TEST_F(LoopTest, TheFocusMovesToTheTargetWithLostBeforeGained) {
  std::vector<std::string> log;
  LoggingPane a(&log, "a"), b(&log, "b"), inner(&log, "inner"), c(&log, "c");
  b.target = &inner;
  RuntimeSetFocusView(&a);
  RuntimeClearFocusChanged();
  RuntimeSetFocusView(&a);  // already focused: nothing
  EXPECT_FALSE(RuntimeFocusChanged());
  RuntimeSetFocusView(&b);  // b hands the focus to inner
  EXPECT_EQ(RuntimeGetFocusView(), &inner);
  EXPECT_TRUE(RuntimeFocusChanged());
  RuntimeDoEventsOnce(false);  // the focus view gets its idle call
  // A lost handler that moves the focus itself wins.
  inner.redirect = &c;
  RuntimeSetFocusView(&a);
  EXPECT_EQ(RuntimeGetFocusView(), &c);
  EXPECT_EQ(log, (std::vector<std::string>{"a gained", "a lost", "inner gained", "inner idle",
                                           "inner lost", "c gained"}));
  RuntimeSetFocusView(nullptr);
  EXPECT_EQ(RuntimeGetFocusView(), nullptr);
}

TEST_F(LoopTest, APaneThatGoesAwayLeavesNoViewPointerBehind) {
  std::vector<std::string> log;
  LoggingPane* pane = new LoggingPane(&log, "p");
  RuntimeSetFocusView(pane);
  RuntimeSetTrackingView(pane);
  RuntimeSetMouseDownView(pane);
  EXPECT_EQ(RuntimeTrackMouseDrag(30, 50), 7);
  delete pane;
  EXPECT_EQ(RuntimeGetFocusView(), nullptr);
  EXPECT_EQ(RuntimeGetTrackingView(), nullptr);
  EXPECT_EQ(RuntimeGetMouseDownView(), nullptr);
  EXPECT_EQ(RuntimeTrackMouseDrag(30, 50), 50);
  EXPECT_EQ(log, (std::vector<std::string>{"p gained", "p drag 20,30"}));
}

}  // namespace
