// The Application class's events and the routines that send them to the
// registered application object.
#pragma once
#include "objects/core/RuntimeObject.h"
#include "objects/classes/Events.h"
#include "runtime/app/Application.h"

// In declaration order (the order of the class's event table).
inline Event<void(RuntimeObject*)> AppOpenEvent{ApplicationClassDefinition, "Open", "", 0};
inline Event<void(RuntimeObject*)> AppCloseEvent{ApplicationClassDefinition, "Close", "", 0};
inline Event<void(RuntimeObject*)> AppEnableMenuItemsEvent{ApplicationClassDefinition,
                                                           "EnableMenuItems", "", 0};
inline Event<void(RuntimeObject*)> AppNewDocumentEvent{ApplicationClassDefinition, "NewDocument",
                                                       "", 0};
inline Event<void(RuntimeObject*, RuntimeObject*)> AppOpenDocumentEvent{
    ApplicationClassDefinition, "OpenDocument", "item As FolderItem", 0};
inline Event<bool(RuntimeObject*, RuntimeObject*, stringStorage*, stringStorage*)>
    AppHandleAppleEventEvent{ApplicationClassDefinition, "HandleAppleEvent",
                             "theEvent As AppleEvent, eventClass As String, eventID As String",
                             0};
inline Event<void(RuntimeObject*)> AppActivateEvent{ApplicationClassDefinition, "Activate", "", 0};
inline Event<void(RuntimeObject*)> AppDeactivateEvent{ApplicationClassDefinition, "Deactivate",
                                                      "", 0};
// Boolean results come back in the low byte of the result register.
inline Event<bool(RuntimeObject*, RuntimeObject*)> AppUnhandledExceptionEvent{
    ApplicationClassDefinition, "UnhandledException", "error As RuntimeException",
    kRowConsoleSafe};
inline Event<bool(RuntimeObject*)> AppCancelCloseEvent{ApplicationClassDefinition, "CancelClose",
                                                       "", 0};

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
