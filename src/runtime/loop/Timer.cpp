#include "runtime/loop/Timer.h"

#include <glib.h>

#include "objects/core/ObjectRef.h"
#include "support/report/FailureReport.h"
#include "support/memory/Toolbox.h"

namespace {

constexpr int32_t kDefaultPeriod = 1000;
TimerInstance* gTimerList = nullptr;

bool ReportNullTimer(RuntimeObject* self, int line) {
  if (self) return false;
  RuntimeReportFailure(kFailureDialog, kErrorFailedAssertion, "RunTimer", line, "obj", nullptr);
  return true;
}

gboolean TimerTimeoutCallback(gpointer data);

void RemoveTimeout(TimerInstance* timer) {
  if (timer->timeoutId) g_source_remove(timer->timeoutId);
  timer->timeoutId = 0;
}

void AddTimeout(TimerInstance* timer) {
  guint period = timer->period < 1 ? 1 : (guint)timer->period;
  timer->timeoutId = g_timeout_add(period, TimerTimeoutCallback, timer);
}

gboolean TimerTimeoutCallback(gpointer data) {
  TimerInstance* timer = static_cast<TimerInstance*>(data);
  // While the debugger holds the program, and while the Timer is disabled,
  // firings are skipped; the timeout stays so that the Timer's state keeps
  // naming a live source.
  if (RuntimeTimersSuspended() || !timer->enabled) return TRUE;
  RuntimeObject* self = &timer->header;
  // A Timer whose destruction is under way (a destructor running a nested
  // loop) must not be handed out again; its finalizer removes the timeout.
  if (self->refCount <= 0) return TRUE;
  guint firing = g_source_get_id(g_main_current_source());
  if (timer->mode != kTimerMultiple) {
    // A single-shot Timer is off before its handler runs: the handler reads
    // Mode 0 and may switch it on again.
    timer->timeoutId = 0;
    timer->mode = kTimerOff;
  }
  // The handler may drop the last reference to its Timer; hold one until
  // the handler has returned.
  ObjectRef hold(self);
  TimerReceiverListPerformAction(timer->receivers);
  TimerActionEvent.Raise(self);
  // The source stays only while it is still the Timer's own: a handler that
  // set Mode or Period has replaced it (or switched the Timer off).
  return timer->timeoutId == firing && firing != 0;
}

}  // namespace

int32_t RuntimeTimerMilliseconds() {
  double ms = (double)QN::TickCount() * 50.0 / 3.0;
  return (int32_t)(uint32_t)(uint64_t)ms;
}

TimerInstance* FirstTimer() { return gTimerList; }

extern "C" void RuntimeTimerConstructor(RuntimeObject* self) {
  if (ReportNullTimer(self, __LINE__)) return;
  TimerInstance* timer = TimerFields(self);
  timer->next = gTimerList;
  gTimerList = timer;
  timer->mode = kTimerOff;
  timer->period = kDefaultPeriod;
  timer->lastReset = RuntimeTimerMilliseconds();
  timer->enabled = 1;
  timer->timeoutId = 0;
  timer->receivers = nullptr;
}

extern "C" void RuntimeTimerDestructor(RuntimeObject* self) {
  if (ReportNullTimer(self, __LINE__)) return;
  TimerInstance* timer = TimerFields(self);
  for (TimerInstance** link = &gTimerList; *link; link = &(*link)->next) {
    if (*link == timer) {
      *link = timer->next;
      break;
    }
  }
  timer->next = nullptr;
  RemoveTimeout(timer);
  TimerReceiverListClear(&timer->receivers);
}

extern "C" void timerModeSetter(RuntimeObject* self, int32_t ignored, int32_t mode) {
  if (ReportNullTimer(self, __LINE__)) return;
  TimerInstance* timer = TimerFields(self);
  timer->mode = mode;
  timer->lastReset = RuntimeTimerMilliseconds();
  RemoveTimeout(timer);
  if (mode != kTimerOff) AddTimeout(timer);
}

extern "C" void timerPeriodSetter(RuntimeObject* self, int32_t ignored, int32_t period) {
  if (ReportNullTimer(self, __LINE__)) return;
  TimerInstance* timer = TimerFields(self);
  timer->period = period < 1 ? 1 : period;
  RemoveTimeout(timer);
  if (timer->mode != kTimerOff) AddTimeout(timer);
}

extern "C" void RuntimeTimerReset(RuntimeObject* self) {
  if (ReportNullTimer(self, __LINE__)) return;
  TimerFields(self)->lastReset = RuntimeTimerMilliseconds();
}

extern "C" void TimerAddActionNotificationReceiver(RuntimeObject* self, RuntimeObject* receiver) {
  if (ReportNullTimer(self, __LINE__)) return;
  TimerReceiverListAdd(&TimerFields(self)->receivers, receiver);
}

extern "C" void TimerRemoveActionNotificationReceiver(RuntimeObject* self,
                                                      RuntimeObject* receiver) {
  if (ReportNullTimer(self, __LINE__)) return;
  TimerReceiverListRemove(&TimerFields(self)->receivers, receiver);
}
