#include "runtime/loop/MainLoop.h"

#include <glib.h>
#include <gtk/gtk.h>

#include "runtime/core/UpperLayers.h"
#include "runtime/core/ApplicationObject.h"
#include "runtime/tasks/BackgroundTask.h"
#include "runtime/loop/LoopView.h"
#include "runtime/loop/MainLoopViews.h"
#include "runtime/loop/Pollable.h"
#include "runtime/core/RuntimeMain.h"
#include "runtime/threads/ThreadScheduler.h"
#include "support/report/FailureReport.h"

namespace {

bool gQuitRequested = false;
bool gMayBlock = true;
bool gLoopRunning = false;
int32_t gIterations = 0;

// How long the loop may sleep while pollable objects wait for their polls.
constexpr guint kPollableWakeMs = 16;

gboolean WakeLoop(gpointer) { return FALSE; }

// One dispatch of pending events; without a display (console applications)
// GTK was never initialised and the plain GLib context does the same job.
// Pollables are polled once per iteration, so while there are any the wait
// for events is bounded, or they would starve until the next event.
void DispatchEvents(bool mayBlock) {
  guint wake = mayBlock && PollableListCount() > 0
                   ? g_timeout_add(kPollableWakeMs, WakeLoop, nullptr)
                   : 0;
  if (RuntimeHasDisplay())
    gtk_main_iteration_do(mayBlock ? TRUE : FALSE);
  else
    g_main_context_iteration(nullptr, mayBlock ? TRUE : FALSE);
  if (wake) {
    // Already gone when it fired (it answers FALSE).
    GSource* source = g_main_context_find_source_by_id(nullptr, wake);
    if (source) g_source_destroy(source);
  }
}

}  // namespace

void RuntimeRequestQuit() { gQuitRequested = true; }
bool RuntimeQuitRequested() { return gQuitRequested; }
void RuntimeSetLoopRunning(bool running) { gLoopRunning = running; }
bool RuntimeLoopRunning() { return gLoopRunning; }
int32_t RuntimeMainLoopIterationCount() { return gIterations; }

void RuntimeResetLoopForTesting() {
  gQuitRequested = false;
  gLoopRunning = false;
  gMayBlock = true;
}

void RuntimeMainLoopIteration() {
  gIterations++;
  WindowLayer().showPending();
  LoopView* tracking = RuntimeGetTrackingView();
  int32_t h = 0, v = 0;
  if (tracking && tracking->MouseButtonHeld(&h, &v)) {
    tracking->MouseDrag(h, v);
    DispatchEvents(false);
  } else {
    // Sleep in the event wait only when every task has its own timeout,
    // and not when the iteration is about to quit by itself (the wait
    // could last until some unrelated event).
    DispatchEvents(BackgroundTaskAnyUntimed() || ApplicationAutomaticQuitDue() ? false : gMayBlock);
  }
  if (LoopView* focus = RuntimeGetFocusView()) focus->Idle();
  PollableListPollAll();
  NetLayer().pollSerialPorts();
  NetLayer().pollSockets(false);
  ClearUserCancelled();
  ApplicationAutomaticQuit();
  BackgroundTaskServeDue(true);
}

void RuntimeCallLoopStep(LoopStepFunction fp) {
  if (!fp)
    RuntimeReportFailure(kFailureDialog, kErrorFailedAssertion, "runtimemainloop", __LINE__, "fp",
                         nullptr);
  RuntimeMainLoopIteration();
}

void RuntimeMainLoop() {
  while (!gQuitRequested) RuntimeCallLoopStep(RuntimeMainLoopIteration);
  WindowLayer().closeAll();
  ApplicationObjectReleaseAtLoopEnd();
}

void RuntimeDoEventsOnce(bool mayBlock) {
  gMayBlock = mayBlock;
  RuntimeCallLoopStep(RuntimeMainLoopIteration);
  gMayBlock = true;
}

extern "C" void RuntimeDoEvents(int32_t ignored, int32_t milliseconds) {
  RuntimeDoEventsOnce(false);
  if (milliseconds >= 0) RuntimeSleepMs(milliseconds);
}

void RuntimeSleepMs(int32_t milliseconds) {
  // Through the scheduler: the other threads run while this one sleeps.
  SleepCurrentThreadMs(milliseconds);
}

extern "C" void RuntimeShowModal(RuntimeObject* window) {
  if (!window) return;
  if (!WindowLayer().hasNativeWindow(window) && !WindowLayer().objectOpen(window)) return;
  WindowLayer().showModalNative(window);
  const WindowLayerHooks& windows = WindowLayer();
  while (windows.hasNativeWindow(window) && windows.isVisible(window)) RuntimeDoEventsOnce(true);
}

extern "C" bool RuntimeIsCancelKeystroke(int32_t character, int32_t keyCode, int32_t modifiers) {
  return false;
}
