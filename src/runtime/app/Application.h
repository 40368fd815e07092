// The dialect's Application class: the root object of every application.
// Compiled code subclasses it, so the instance layout is fixed.
#pragma once
#include <stddef.h>
#include <stdint.h>

#include "objects/core/RuntimeObject.h"
#include "objects/classes/ObjectDefinition.h"
#include "support/strings/StringMap.h"

// The offsets asserted below assume pointers of four bytes: mouseCursor at 24 is followed by
// mdiWindow at 28.
struct ApplicationInstance {
  // Must stay first: ApplicationFields casts between the object and this structure.
  RuntimeObject header;
  // Holds a reference, replaced by appMouseCursorSetter and released by the finalizer.
  RuntimeObject* mouseCursor;
  // Set once by the initializer; nil when no window layer provides one.
  RuntimeObject* mdiWindow;
  // Stored as 0 or 1 by its setter, like autoQuit.
  uint8_t balloonHelpVisible;
  uint8_t quitting;  // a quit is being decided
  // The two bytes before it end at offset 34, so two bytes of padding bring this pointer to 36.
  RuntimeObject* menuBar;
  // Owned by the instance and deleted by the finalizer; null until a handler is added.
  StringMap<void*>* menuHandlers;  // made on the first handler
  RuntimeObject* dockItem;
  uint8_t autoQuit;  // quit when the last window closes
};
// A field that moves stops the build here instead of making compiled code read the wrong place.
static_assert(offsetof(ApplicationInstance, mouseCursor) == 24, "Application layout");
static_assert(offsetof(ApplicationInstance, mdiWindow) == 28, "Application layout");
static_assert(offsetof(ApplicationInstance, balloonHelpVisible) == 32, "Application layout");
static_assert(offsetof(ApplicationInstance, quitting) == 33, "Application layout");
static_assert(offsetof(ApplicationInstance, menuBar) == 36, "Application layout");
static_assert(offsetof(ApplicationInstance, menuHandlers) == 40, "Application layout");
static_assert(offsetof(ApplicationInstance, dockItem) == 44, "Application layout");
static_assert(offsetof(ApplicationInstance, autoQuit) == 48, "Application layout");

// Only a cast, with no check of null or of the class: the caller must already know that app is an
// Application.
inline ApplicationInstance* ApplicationFields(RuntimeObject* app) {
  return reinterpret_cast<ApplicationInstance*>(app);
}

ObjectDefinition* ApplicationClassDefinition();
// This extern declaration gives the constexpr definition in ApplicationClass.cpp external linkage;
// without it the constant would be local to that file.
extern const ClassSpec kApplicationClass;
// Whether the application quits when its last window closes.
bool ApplicationAutoQuit(RuntimeObject* app);

extern "C" {
void ApplicationInitializer(RuntimeObject* self);
void ApplicationFinalizer(RuntimeObject* self);
// The second argument of a property accessor is the property's parameter. The version getters use
// it as an index, so that one routine serves several properties; the other accessors leave it
// unused.
int32_t AppAutoCloseGetter(RuntimeObject* self, int32_t parameter);
void AppAutoCloseSetter(RuntimeObject* self, int32_t parameter, int32_t value);
int32_t AppBalloonHelpVisibleGetter(RuntimeObject* self, int32_t parameter);
void AppBalloonHelpVisibleSetter(RuntimeObject* self, int32_t parameter, int32_t value);
RuntimeObject* AppMenuBarGetter(RuntimeObject* self, int32_t parameter);
void AppMenuBarSetter(RuntimeObject* self, int32_t parameter, RuntimeObject* value);
RuntimeObject* AppDockItemGetter(RuntimeObject* self, int32_t parameter);
int32_t AppIntegerVersionStuffGetter(RuntimeObject* self, int32_t index);
stringStorage* AppStringVersionStuffGetter(RuntimeObject* self, int32_t index);
void AppSleepCurrentThread(RuntimeObject* self, int32_t milliseconds);
int32_t AppGetCurrentEventTime(RuntimeObject* self);
RuntimeObject* AppFolderItemGetter(RuntimeObject* self, int32_t parameter);
RuntimeObject* appResourceForkGetter(RuntimeObject* self, int32_t parameter);
void appMouseCursorSetter(RuntimeObject* self, int32_t parameter, RuntimeObject* cursor);
void ApplicationAddMenuHandler(RuntimeObject* self, stringStorage* name, void* handler);
}
