// The Application class's events and the routines that send them to the
// registered application object.
#pragma once
#include "objects/RuntimeObject.h"
#include "objects/classes/ObjectDefinition.h"

// In declaration order (the order of the class's event table).
enum ApplicationEvent {
  kAppEventOpen,
  kAppEventClose,
  kAppEventEnableMenuItems,
  kAppEventNewDocument,
  kAppEventOpenDocument,
  kAppEventHandleAppleEvent,
  kAppEventActivate,
  kAppEventDeactivate,
  kAppEventUnhandledException,
  kAppEventCancelClose,
  kAppEventCount
};

// Declares the events on the Application definition.
void ApplicationAddEvents(ObjectDefinition* definition);
// The object's handler of the event, or null.
void* ApplicationEventHandler(RuntimeObject* app, ApplicationEvent event);

// Open, then OpenDocument per command-line argument (when there is a
// handler for it) or NewDocument; on the registered application object.
void RuntimeSendApplicationOpenEvents();
// Activate and Deactivate alternate: neither is sent twice in a row.
void ApplicationSendActivate();
void ApplicationSendDeactivate();
// Offers an unhandled exception to the application; true when its handler
// declared it handled.
bool AppSendUnhandledException(RuntimeObject* exception);
// Whether the UnhandledException event is running.
bool ApplicationInUnhandledException();
// The handlers of the quit: CancelClose answers whether to cancel.
bool ApplicationSendCancelClose(RuntimeObject* app);
void ApplicationSendClose(RuntimeObject* app);

extern "C" {
void ApplicationNewDocument(RuntimeObject* self);
void ApplicationOpenDocument(RuntimeObject* self, RuntimeObject* item);
}
