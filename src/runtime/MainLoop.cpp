/*
 * Runs the application's event loop, one pass at a time. A pass shows pending windows, dispatches
 * events, gives the focus view its idle time, polls, checks for an automatic quit and serves the
 * background tasks. The main loop, RuntimeDoEventsOnce and the modal loop all go through this same
 * pass, so handlers can run nested passes. The quit flag is only tested between passes of the main
 * loop.
 */
#include "runtime/MainLoop.h"

#include <glib.h>
#include <gtk/gtk.h>

#include "net/SocketPoll.h"
#include "runtime/ApplicationClass.h"
#include "runtime/ApplicationObject.h"
#include "runtime/ApplicationQuit.h"
#include "runtime/BackgroundTask.h"
#include "runtime/MainLoopViews.h"
#include "runtime/Pollable.h"
#include "runtime/RuntimeMain.h"
#include "support/FailureReport.h"
#include "ui/Pane.h"
#include "ui/WindowChain.h"

namespace {

bool gQuitRequested = false;
bool gMayBlock = true;
bool gLoopRunning = false;
int32_t gIterations = 0;

// One dispatch of pending events; without a display (console applications)
// GTK was never initialised and the plain GLib context does the same job.
void DispatchEvents(bool mayBlock) {
  if (RuntimeHasDisplay())
    gtk_main_iteration_do(mayBlock ? TRUE : FALSE);
  else
    g_main_context_iteration(nullptr, mayBlock ? TRUE : FALSE);
}

void AutomaticQuit() {
  // Windows still in the chain, or a loop not marked as running, keep the application alive.
  if (WindowChainHead() || !gLoopRunning) return;
  RuntimeObject* app = ApplicationObject();
  // No exception is raised here: this runs in the loop itself, so setting the quit flag is enough
  // to end it after the current pass.
  if (app && ApplicationAutoQuit(app)) ApplicationQuit(nullptr, false);
}

}  // namespace

void RuntimeRequestQuit() { gQuitRequested = true; }
bool RuntimeQuitRequested() { return gQuitRequested; }
void RuntimeSetLoopRunning(bool running) { gLoopRunning = running; }
bool RuntimeLoopRunning() { return gLoopRunning; }
int32_t RuntimeMainLoopIterationCount() { return gIterations; }

void RuntimeMainLoopIteration() {
  gIterations++;
  WindowShowPending();
  Pane* tracking = RuntimeGetTrackingView();
  int32_t h = 0, v = 0;
  // While the button is held the drag is repeated on every pass, even without mouse movement, so
  // the dispatch after it must not wait for an event.
  if (tracking && tracking->MouseButtonHeld(&h, &v)) {
    tracking->MouseDrag(h, v);
    DispatchEvents(false);
  } else {
    // Sleep in the event wait only when every task has its own timeout.
    DispatchEvents(BackgroundTaskAnyUntimed() ? false : gMayBlock);
  }
  // The focus is read after the dispatch, because the events may have moved it.
  if (Pane* focus = RuntimeGetFocusView()) focus->Idle();
  PollableListPollAll();
  SerialPollAll();
  RuntimePollSockets(false);
  ClearUserCancelled();
  AutomaticQuit();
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
  // Windows close while the application object is still registered; its reference is released
  // last.
  WindowCloseAll();
  ApplicationObjectReleaseAtLoopEnd();
}

void RuntimeDoEventsOnce(bool mayBlock) {
  // The setting reaches the pass through gMayBlock; afterwards waiting is allowed again for the
  // main loop.
  gMayBlock = mayBlock;
  RuntimeCallLoopStep(RuntimeMainLoopIteration);
  gMayBlock = true;
}

extern "C" void RuntimeDoEvents(int32_t ignored, int32_t milliseconds) {
  RuntimeDoEventsOnce(false);
  // Zero and negative values both return without sleeping; 20 sleeps for 20,000 microseconds.
  if (milliseconds >= 0) RuntimeSleepMs(milliseconds);
}

void RuntimeSleepMs(int32_t milliseconds) {
  if (milliseconds > 0) g_usleep((gulong)milliseconds * 1000);
}

extern "C" void RuntimeShowModal(RuntimeObject* window) {
  if (!window) return;
  // A window that is not open yet is opened first; if that fails, there is nothing to wait for and
  // the call returns. The loop below ends once a handler closes or hides the window.
  if (!WindowHasNativeWindow(window) && !WindowObjectOpen(window)) return;
  WindowShowModalNative(window);
  while (WindowHasNativeWindow(window) && WindowIsVisible(window)) RuntimeDoEventsOnce(true);
}

extern "C" bool RuntimeIsCancelKeystroke(int32_t character, int32_t keyCode, int32_t modifiers) {
  return false;
}
