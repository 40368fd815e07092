/*
 * Decides whether the application may quit and then carries it out. ApplicationPrepareQuit asks
 * the application first and the windows second, and only when all agree removes the tray items and
 * sends the close event. ApplicationQuit then raises the end exception or sets the flag that stops
 * the main loop.
 */
#include "runtime/ApplicationQuit.h"

#include "objects/ExceptionClasses.h"
#include "objects/ExceptionRaise.h"
#include "runtime/ApplicationClass.h"
#include "runtime/ApplicationEvents.h"
#include "runtime/ApplicationObject.h"
#include "runtime/MainLoop.h"
#include "support/FailureReport.h"
#include "ui/WindowChain.h"

namespace {

// A window of the dialect passes when it closes; a runtime window that has
// lost its object refuses.
bool WindowTryCloseForQuit(Pane* windowPane, void*) {
  if (!WindowPaneIsRuntimeViewWindow(windowPane)) return true;
  RuntimeObject* window = WindowPaneObject(windowPane);
  if (!window) return false;
  // A true answer from the close means the window stays, so it is turned round into a refusal.
  return !WindowCloseWithControls(window, true);
}

}  // namespace

bool ApplicationPrepareQuit() {
  RuntimeObject* app = ApplicationObject();
  if (!app) return true;
  ApplicationInstance* a = ApplicationFields(app);
  // A handler that asks to quit again during the questions gets false, so the sequence does not
  // start inside itself.
  if (a->quitting) return false;
  a->quitting = 1;
  // The handlers may drop the last other reference to the application.
  RuntimeLockObject(app);
  bool goAhead =
      !ApplicationSendCancelClose(app) && WindowListForEach(WindowTryCloseForQuit, nullptr);
  if (goAhead) {
    TrayItemRemoveAll();
    ApplicationSendClose(app);
  }
  // Cleared while the reference is still held, since the flag lives in the application object.
  // After a refusal a later quit can ask again.
  a->quitting = 0;
  RuntimeUnlockObject(app);
  return goAhead;
}

void ApplicationQuit(RuntimeObject* self, bool raise) {
  if (!ApplicationPrepareQuit()) return;
  if (raise && !ApplicationInUnhandledException())
    RuntimeRaiseNewException(EndExceptionClassDefinition());
  RuntimeRequestQuit();
}

extern "C" void QN_ApplicationQuit(RuntimeObject* self) {
  if (!self)
    RuntimeReportFailure(kFailureDialog, kErrorFailedAssertion, "application", __LINE__, "self",
                         nullptr);
  ApplicationQuit(self, true);
}
