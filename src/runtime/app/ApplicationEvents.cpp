#include "runtime/app/ApplicationEvents.h"

#include "objects/ObjectRef.h"
#include "objects/classes/DefinitionConverter.h"
#include "objects/classes/EventHandlers.h"
#include "objects/exceptions/ExceptionClasses.h"
#include "runtime/UpperLayers.h"
#include "runtime/app/Application.h"
#include "runtime/app/ApplicationObject.h"
#include "runtime/loop/MainLoop.h"
#include "runtime/startup/RuntimeMain.h"
#include "support/FailureReport.h"

namespace {

const char kSource[] = "application";

EventRow gEventRows[kAppEventCount] = {
    {0, "Open", "", "", nullptr, 0},
    {0, "Close", "", "", nullptr, 0},
    {0, "EnableMenuItems", "", "", nullptr, 0},
    {0, "NewDocument", "", "", nullptr, 0},
    {0, "OpenDocument", "item As FolderItem", "", nullptr, 0},
    {0, "HandleAppleEvent",
     "theEvent As AppleEvent, eventClass As String, eventID As String", "Boolean", nullptr, 0},
    {0, "Activate", "", "", nullptr, 0},
    {0, "Deactivate", "", "", nullptr, 0},
    {0x4, "UnhandledException", "error As RuntimeException", "Boolean", nullptr, 0},
    {0, "CancelClose", "", "Boolean", nullptr, 0},
};

typedef void (*AppHandler)(RuntimeObject*);
typedef void (*AppObjectHandler)(RuntimeObject*, RuntimeObject*);
// Boolean results come back in the low byte of the result register.
typedef bool (*AppBoolHandler)(RuntimeObject*);
typedef bool (*AppObjectBoolHandler)(RuntimeObject*, RuntimeObject*);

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

void ApplicationAddEvents(ObjectDefinition* definition) {
  ObjectDefinitionAddHooks(definition, gEventRows, kAppEventCount);
}

void* ApplicationEventHandler(RuntimeObject* app, ApplicationEvent event) {
  if (!app) return nullptr;
  ApplicationClassDefinition();
  return ObjectEventHandler(app, gEventRows[event].hook);
}

void RuntimeSendApplicationOpenEvents() {
  RuntimeObject* app = ApplicationObject();
  if (AppHandler open = (AppHandler)ApplicationEventHandler(app, kAppEventOpen)) open(app);
  // An application that quit (or died of an unhandled exception) in Open
  // gets no document events.
  if (RuntimeQuitRequested()) return;
  app = ApplicationObject();
  int32_t count = RuntimeArgumentCount();
  if (count >= 2) {
    AppObjectHandler openDocument =
        (AppObjectHandler)ApplicationEventHandler(app, kAppEventOpenDocument);
    if (!openDocument) return;
    for (int32_t i = 1; i < count && !RuntimeQuitRequested(); i++) {
      const char* argument = RuntimeArgument(i);
      ObjectRef item =
          ObjectRef::Adopt(FilesLayer().folderItemFromPath(string(argument ? argument : "")));
      openDocument(app, item.Get());
    }
  } else if (app) {
    ApplicationNewDocument(app);
  }
}

void ApplicationSendActivate() {
  RuntimeObject* app = ApplicationObject();
  if (gActive || !app) return;
  gActive = true;
  if (AppHandler activate = (AppHandler)ApplicationEventHandler(app, kAppEventActivate))
    activate(app);
}

void ApplicationSendDeactivate() {
  RuntimeObject* app = ApplicationObject();
  if (!gActive || !app) return;
  gActive = false;
  if (AppHandler deactivate = (AppHandler)ApplicationEventHandler(app, kAppEventDeactivate))
    deactivate(app);
}

bool AppSendUnhandledException(RuntimeObject* exception) {
  bool wasRunning = gInUnhandledException;
  gInUnhandledException = true;
  bool handled = false;
  if (!IsEndException(exception)) {
    RuntimeObject* app = ApplicationObject();
    AppObjectBoolHandler handler =
        (AppObjectBoolHandler)ApplicationEventHandler(app, kAppEventUnhandledException);
    if (handler) handled = handler(app, exception);
  }
  gInUnhandledException = wasRunning;
  return handled;
}

bool ApplicationInUnhandledException() { return gInUnhandledException; }

bool ApplicationSendCancelClose(RuntimeObject* app) {
  AppBoolHandler handler = (AppBoolHandler)ApplicationEventHandler(app, kAppEventCancelClose);
  return handler && handler(app);
}

void ApplicationSendClose(RuntimeObject* app) {
  if (AppHandler close = (AppHandler)ApplicationEventHandler(app, kAppEventClose)) close(app);
}

extern "C" void ApplicationNewDocument(RuntimeObject* self) {
  CheckSelf(self, __LINE__);
  if (AppHandler handler = (AppHandler)ApplicationEventHandler(self, kAppEventNewDocument))
    handler(self);
}

extern "C" void ApplicationOpenDocument(RuntimeObject* self, RuntimeObject* item) {
  CheckSelf(self, __LINE__);
  if (AppObjectHandler handler =
          (AppObjectHandler)ApplicationEventHandler(self, kAppEventOpenDocument))
    handler(self, item);
}
