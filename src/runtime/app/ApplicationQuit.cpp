/*
 * Decides whether the application may quit and then ends it. ApplicationPrepareQuit asks the
 * CancelClose handler, then the windows, and sends Close only when none refuses. ApplicationQuit
 * acts on that answer by raising EndException or by setting the main loop's quit flag, and the
 * automatic quit enters by the same path once no window is left.
 */
#include "runtime/app/ApplicationQuit.h"

#include "objects/core/ObjectRef.h"
#include "objects/exceptions/ExceptionClasses.h"
#include "objects/exceptions/ExceptionRaise.h"
#include "runtime/core/UpperLayers.h"
#include "runtime/app/Application.h"
#include "runtime/app/ApplicationEvents.h"
#include "runtime/core/ApplicationObject.h"
#include "runtime/loop/MainLoop.h"
#include "support/report/FailureReport.h"

namespace {

// A window of the dialect passes when it closes; a runtime window that has
// lost its object refuses.
bool WindowTryCloseForQuit(LoopView* windowPane, void*) {
  if (!WindowLayer().isRuntimeViewWindow(windowPane)) return true;
  RuntimeObject* window = WindowLayer().paneObject(windowPane);
  if (!window) return false;
  return !WindowLayer().closeWithControls(window, true);
}

}  // namespace

bool ApplicationPrepareQuit() {
  RuntimeObject* app = ApplicationObject();
  if (!app) return true;
  ApplicationInstance* a = ApplicationFields(app);
  // A handler that calls Quit while the questions are being asked gets false here, which prevents
  // endless recursion.
  if (a->quitting) return false;
  a->quitting = 1;
  // The handlers may drop the last other reference to the application.
  ObjectRef hold(app);
  // When CancelClose answers true, the windows are not asked at all.
  bool goAhead =
      !ApplicationSendCancelClose(app) && WindowLayer().forEach(WindowTryCloseForQuit, nullptr);
  if (goAhead) {
    WindowLayer().trayItemRemoveAll();
    ApplicationSendClose(app);
  }
  a->quitting = 0;
  return goAhead;
}

void ApplicationQuit(RuntimeObject* self, bool raise) {
  if (!ApplicationPrepareQuit()) return;
  // An EndException that nothing catches reaches RuntimeReportUnhandledException, which requests
  // the quit. Inside the UnhandledException event the flag is set directly instead.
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

bool ApplicationAutomaticQuitDue() {
  if (WindowLayer().chainHead() || !RuntimeLoopRunning()) return false;
  RuntimeObject* app = ApplicationObject();
  return app && ApplicationAutoQuit(app);
}

void ApplicationAutomaticQuit() {
  if (ApplicationAutomaticQuitDue()) ApplicationQuit(nullptr, false);
}
