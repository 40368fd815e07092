/*
 * Sends the application's events to whichever application object is registered at the moment of
 * the call. The start-up routine raises Open first and then either the document events or
 * NewDocument, checking the quit flag between steps. Two file-level flags carry state across
 * calls: one makes Activate and Deactivate alternate, the other tells the quit code that an
 * UnhandledException handler is running.
 */
#include "runtime/app/ApplicationEvents.h"

#include "objects/core/ObjectRef.h"
#include "objects/classes/DefinitionConverter.h"
#include "objects/exceptions/ExceptionClasses.h"
#include "runtime/core/UpperLayers.h"
#include "runtime/app/Application.h"
#include "runtime/core/ApplicationObject.h"
#include "runtime/loop/MainLoop.h"
#include "runtime/core/RuntimeMain.h"
#include "support/report/FailureReport.h"

namespace {

const char kSource[] = "application";

bool gActive = false;
bool gInUnhandledException = false;

void CheckSelf(RuntimeObject* self, int line) {
  if (!self)
    RuntimeReportFailure(kFailureDialog, kErrorFailedAssertion, kSource, line, "self", nullptr);
}

bool IsEndException(RuntimeObject* exception) {
  RuntimeClass* end = DefinitionRuntimeClass(EndExceptionClassDefinition());
  return exception && end && RuntimeObjectIsa(exception, end);
}

}  // namespace

void RuntimeSendApplicationOpenEvents() {
  RuntimeObject* app = ApplicationObject();
  AppOpenEvent.Raise(app);
  // An application that quit (or died of an unhandled exception) in Open
  // gets no document events.
  if (RuntimeQuitRequested()) return;
  // Looked up again because the Open handler has run in between and the registered object may have
  // changed.
  app = ApplicationObject();
  int32_t count = RuntimeArgumentCount();
  // Argument 0 is the program, so a count of 3 gives two OpenDocument events, for arguments 1 and
  // 2. With arguments but no OpenDocument handler, NewDocument is not sent either.
  if (count >= 2) {
    if (!AppOpenDocumentEvent.IsHandled(app)) return;
    for (int32_t i = 1; i < count && !RuntimeQuitRequested(); i++) {
      const char* argument = RuntimeArgument(i);
      ObjectRef item =
          ObjectRef::Adopt(FilesLayer().folderItemFromPath(string(argument ? argument : "")));
      AppOpenDocumentEvent.Raise(app, item.Get());
    }
  } else if (app) {
    ApplicationNewDocument(app);
  }
}

void ApplicationSendActivate() {
  RuntimeObject* app = ApplicationObject();
  if (gActive || !app) return;
  // Set before the event is raised, so an activation arriving while the handler runs is dropped.
  gActive = true;
  AppActivateEvent.Raise(app);
}

void ApplicationSendDeactivate() {
  RuntimeObject* app = ApplicationObject();
  if (!gActive || !app) return;
  gActive = false;
  AppDeactivateEvent.Raise(app);
}

bool AppSendUnhandledException(RuntimeObject* exception) {
  // The former value is restored at the end, so a nested call does not clear the flag while the
  // outer handler still runs.
  bool wasRunning = gInUnhandledException;
  gInUnhandledException = true;
  bool handled = false;
  // EndException is never offered to the handler; the result stays false and the caller goes on to
  // end the application.
  if (!IsEndException(exception)) {
    handled = AppUnhandledExceptionEvent.Raise(ApplicationObject(), exception);
  }
  gInUnhandledException = wasRunning;
  return handled;
}

bool ApplicationInUnhandledException() { return gInUnhandledException; }

bool ApplicationSendCancelClose(RuntimeObject* app) {
  return AppCancelCloseEvent.Raise(app);
}

void ApplicationSendClose(RuntimeObject* app) {
  AppCloseEvent.Raise(app);
}

extern "C" void ApplicationNewDocument(RuntimeObject* self) {
  CheckSelf(self, __LINE__);
  AppNewDocumentEvent.Raise(self);
}

extern "C" void ApplicationOpenDocument(RuntimeObject* self, RuntimeObject* item) {
  CheckSelf(self, __LINE__);
  AppOpenDocumentEvent.Raise(self, item);
}
