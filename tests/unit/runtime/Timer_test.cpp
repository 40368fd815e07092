// The Timer through real GLib main-loop iterations, as the application's
// main loop runs it.
#include "runtime/loop/Timer.h"

#include <glib.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "BindingProbes.h"
#include "objects/ObjectTestSupport.h"
#include "objects/classes/DefinitionQueries.h"
#include "runtime/binding/BindingInterfaces.h"
#include "objects/classes/DefinitionConverter.h"
#include "objects/classes/EventHandlers.h"
#include "objects/classes/PropertyAccessors.h"

namespace {

// What the current test's Action handler does.
std::function<void(RuntimeObject*)> gOnAction;
// Events in the order they happened. SetUp empties it before each test, so a comparison with the
// whole vector also shows that nothing happened twice.
std::vector<std::string> gLog;

// Installed through an untyped pointer, so its signature has to stay in step with what the runtime
// calls for Action. With gOnAction empty a firing does nothing.
extern "C" void TestActionHandler(RuntimeObject* timer) {
  if (gOnAction) gOnAction(timer);
}

extern "C" void LoggingDestructor(RuntimeObject*) { gLog.push_back("destroyed"); }

int32_t Mode(RuntimeObject* t) { return TimerFields(t)->mode; }

// Runs main-loop iterations until done() holds or the time is up.
bool RunUntil(const std::function<bool()>& done, int milliseconds) {
  // GLib's monotonic clock counts microseconds, so 60 ms becomes 60000. The cast comes before the
  // multiplication to keep the product out of int range limits.
  gint64 end = g_get_monotonic_time() + (gint64)milliseconds * 1000;
  while (!done() && g_get_monotonic_time() < end) {
    // The iteration does not block, because a blocking one could wait past the deadline when no
    // source is due. It returns FALSE when nothing was dispatched, and the 1 ms sleep then keeps
    // the loop from spinning.
    if (!g_main_context_iteration(nullptr, FALSE)) g_usleep(1000);
  }
  // Asked once more, so that an event dispatched by the last iteration still counts when the time
  // ran out with it.
  return done();
}

// The condition never holds, so the loop runs for the full time. Tests use it to show that a Timer
// stays quiet.
void RunFor(int milliseconds) {
  RunUntil([] { return false; }, milliseconds);
}

class TimerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The handlers capture locals of their test by reference. One left over from an earlier test
    // would write to variables that no longer exist.
    gOnAction = nullptr;
    gLog.clear();
    timerClass = DefinitionRuntimeClass(TimerClassDefinition());
    ASSERT_NE(timerClass, nullptr);
    // The application's subclass, with a destructor that shows when the
    // object goes.
    subclass = MakeClass("TestTimer", timerClass, timerClass->instanceSize);
    subclass->destructor = LoggingDestructor;
  }
  // A new Timer whose Action runs gOnAction; one reference, the caller's.
  RuntimeObject* NewTimer() {
    RuntimeObject* t = RuntimeNewObject(subclass);
    string action("Action");
    // The handler is installed on this one instance, after it is made and before any test sets its
    // mode, so no firing can miss it.
    RuntimeInstallInstanceEventHandler(t, action.Storage(), (void*)TestActionHandler);
    return t;
  }
  RuntimeClass* timerClass = nullptr;
  RuntimeClass* subclass = nullptr;
};

TEST_F(TimerTest, ANewTimerIsOffAndNeverFiresBeforeItsModeIsSet) {
  RuntimeObject* t = NewTimer();
  int calls = 0;
  gOnAction = [&](RuntimeObject*) { ++calls; };
  TimerInstance* fields = TimerFields(t);
  EXPECT_EQ(fields->mode, kTimerOff);
  EXPECT_EQ(fields->period, 1000);
  EXPECT_NE(fields->enabled, 0);
  EXPECT_EQ(fields->timeoutId, 0u);
  EXPECT_EQ(FirstTimer(), fields);
  timerPeriodSetter(t, 0, 5);  // a Period alone does not switch it on
  EXPECT_EQ(fields->timeoutId, 0u);
  // Twelve periods of 5 ms: a timeout started by the Period setter would have shown itself by now.
  RunFor(60);
  EXPECT_EQ(calls, 0);
  RuntimeUnlockObject(t);
}

TEST_F(TimerTest, PeriodsBelowOneAreStoredAsOne) {
  RuntimeObject* t = NewTimer();
  for (int32_t given : {0, -1, -1000, INT32_MIN}) {
    timerPeriodSetter(t, 0, given);
    EXPECT_EQ(TimerFields(t)->period, 1) << given;
  }
  timerPeriodSetter(t, 0, 250);
  EXPECT_EQ(TimerFields(t)->period, 250);
  RuntimeUnlockObject(t);
}

TEST_F(TimerTest, ASingleTimerFiresOnceAndReadsModeZeroInItsHandler) {
  RuntimeObject* t = NewTimer();
  std::vector<int32_t> modesSeen;
  // The mode is recorded inside the handler, which shows that a single Timer is already switched
  // off when its Action runs, not afterwards.
  gOnAction = [&](RuntimeObject* self) { modesSeen.push_back(Mode(self)); };
  timerPeriodSetter(t, 0, 10);
  timerModeSetter(t, 0, kTimerSingle);
  EXPECT_NE(TimerFields(t)->timeoutId, 0u);
  EXPECT_TRUE(RunUntil([&] { return !modesSeen.empty(); }, 2000));
  // Ten more periods; a second firing would add a second entry to modesSeen.
  RunFor(100);
  EXPECT_EQ(modesSeen, std::vector<int32_t>{0});
  EXPECT_EQ(TimerFields(t)->timeoutId, 0u);
  RuntimeUnlockObject(t);
}

TEST_F(TimerTest, AMultipleTimerFiresUntilItsHandlerSwitchesItOff) {
  RuntimeObject* t = NewTimer();
  int calls = 0;
  gOnAction = [&](RuntimeObject* self) {
    if (++calls == 3) timerModeSetter(self, 0, kTimerOff);
  };
  timerPeriodSetter(t, 0, 5);
  timerModeSetter(t, 0, kTimerMultiple);
  EXPECT_TRUE(RunUntil([&] { return calls >= 3; }, 3000));
  RunFor(60);
  EXPECT_EQ(calls, 3);
  EXPECT_EQ(TimerFields(t)->timeoutId, 0u);
  RuntimeUnlockObject(t);
}

TEST_F(TimerTest, ASingleTimerSwitchedToMultipleInItsHandlerKeepsOneTimeout) {
  // The firing source must not survive next to the one the handler made,
  // or the Timer would go on firing after it is switched off.
  RuntimeObject* t = NewTimer();
  int calls = 0;
  gOnAction = [&](RuntimeObject* self) {
    // The first call comes from the single timeout and the next three from the multiple one, so
    // four calls prove that the change made in the handler took effect.
    if (++calls == 1) timerModeSetter(self, 0, kTimerMultiple);
  };
  timerPeriodSetter(t, 0, 5);
  timerModeSetter(t, 0, kTimerSingle);
  EXPECT_TRUE(RunUntil([&] { return calls >= 4; }, 3000));
  timerModeSetter(t, 0, kTimerOff);
  // The loop does not run between the switch-off and this copy, so any later increase can only
  // come from a timeout that outlived the switch-off.
  int atSwitchOff = calls;
  RunFor(80);
  EXPECT_EQ(calls, atSwitchOff);
  RuntimeUnlockObject(t);
}

TEST_F(TimerTest, AHandlerThatDropsTheLastReferenceFinishesBeforeTheTimerGoes) {
  RuntimeObject* t = NewTimer();
  gOnAction = [&](RuntimeObject* self) {
    gLog.push_back("handler");
    // NewTimer handed over one reference and this gives it up, so only a reference held by the
    // firing itself can keep the object alive for the next line.
    RuntimeUnlockObject(self);  // the application's last reference
    // Still the Timer's own fields: the object must be alive here.
    gLog.push_back(TimerFields(self)->period == 5 ? "alive" : "garbage");
  };
  timerPeriodSetter(t, 0, 5);
  timerModeSetter(t, 0, kTimerMultiple);
  // Waits for three entries because the destructor's comes only after the handler has returned.
  // The test has no unlock of its own at the end, since the handler already did it.
  EXPECT_TRUE(RunUntil([&] { return gLog.size() >= 3; }, 2000));
  RunFor(50);
  EXPECT_EQ(gLog, (std::vector<std::string>{"handler", "alive", "destroyed"}));
  EXPECT_NE(FirstTimer(), TimerFields(t));
}

TEST_F(TimerTest, DisabledOrSuspendedTimersSkipTheirFiringsAndKeepTheirTimeout) {
  RuntimeObject* t = NewTimer();
  int calls = 0;
  gOnAction = [&](RuntimeObject*) { ++calls; };
  timerPeriodSetter(t, 0, 5);
  timerModeSetter(t, 0, kTimerSingle);
  // The generic setter writes the field at this offset and knows nothing of timers, so the flag
  // has to be looked at when the timeout fires.
  boolSetter(t, (int32_t)offsetof(TimerInstance, enabled), 0);
  RunFor(60);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(Mode(t), kTimerSingle);
  // Enabled again but suspended, the Timer must still stay quiet: either condition alone is enough
  // to skip a firing.
  RuntimeSuspendTimers();
  boolSetter(t, (int32_t)offsetof(TimerInstance, enabled), 1);
  RunFor(60);
  EXPECT_EQ(calls, 0);
  RuntimeResumeTimers();
  // Neither mode nor period is set again, so this firing comes from the timeout kept through the
  // skipped ones. Only a firing that really ran turns the single Timer off.
  EXPECT_TRUE(RunUntil([&] { return calls == 1; }, 2000));
  EXPECT_EQ(Mode(t), kTimerOff);
  RuntimeUnlockObject(t);
}

TEST_F(TimerTest, ReceiversAreNotifiedNewestFirstBeforeTheActionAndReleased) {
  ResetProbes();
  RuntimeObject* a = NewProbe(Probe::kActionReceiver, "a");
  RuntimeObject* b = NewProbe(Probe::kActionReceiver, "b");
  RuntimeObject* c = NewProbe(Probe::kActionReceiver, "c");
  RuntimeObject* t = NewTimer();
  gOnAction = [](RuntimeObject*) { ProbeLog().push_back("Action"); };
  for (RuntimeObject* r : {a, b, c}) TimerAddActionNotificationReceiver(t, r);
  // One reference is the test's and one the Timer's; removing the receiver gives back the Timer's.
  EXPECT_EQ(a->refCount, 2);
  TimerRemoveActionNotificationReceiver(t, a);
  EXPECT_EQ(a->refCount, 1);
  timerPeriodSetter(t, 0, 5);
  timerModeSetter(t, 0, kTimerSingle);
  EXPECT_TRUE(RunUntil([&] { return ProbeLog().size() == 3; }, 2000));
  EXPECT_EQ(ProbeLog(), (std::vector<std::string>{"c PerformAction", "b PerformAction", "Action"}));
  RuntimeUnlockObject(t);  // the Timer releases its receivers
  EXPECT_EQ(b->refCount, 1);
  EXPECT_EQ(c->refCount, 1);
  for (RuntimeObject* r : {a, b, c}) RuntimeUnlockObject(r);
}

TEST_F(TimerTest, TheTimerIsAnActionSource) {
  RuntimeObject* t = NewTimer();
  EXPECT_TRUE(ObjectImplementsInterface(t, ActionSourceInterfaceDefinition()));
  RuntimeUnlockObject(t);
}

TEST_F(TimerTest, NilTimersAreReported) {
  FailureCapture failures;
  timerModeSetter(nullptr, 0, 2);
  RuntimeTimerReset(nullptr);
  // Each call reports the failed condition "obj" and returns, so two entries also show that the
  // first did not end the test.
  EXPECT_EQ(failures.conditions(), (std::vector<std::string>{"obj", "obj"}));
}

TEST_F(TimerTest, TheClassDescribesTheDialectsTimer) {
  ObjectDefinition* d = TimerClassDefinition();
  EXPECT_EQ(d->className.CompareWithCase("Timer"), 0);
  std::vector<std::string> names;
  // The list is walked in its own order, so the expected names fix the order of the properties as
  // well as their number.
  for (InstanceVariable* p = d->properties; p; p = p->Next()) names.push_back(p->name.CString());
  EXPECT_EQ(names, (std::vector<std::string>{"Mode", "Period", "Enabled"}));
  ASSERT_NE(d->hooks, nullptr);
  EXPECT_EQ(d->hooks->name.CompareWithCase("Action"), 0);
}

}  // namespace
