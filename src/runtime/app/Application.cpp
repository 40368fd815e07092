// The Application object's entry points: its lifetime, the accessors of its
// properties and the menu handlers that compiled code registers on it.
#include "runtime/app/Application.h"

#include <gtk/gtk.h>

#include "objects/classes/DefinitionConverter.h"
#include "runtime/core/UpperLayers.h"
#include "runtime/core/ApplicationObject.h"
#include "runtime/app/ApplicationPollables.h"
#include "runtime/loop/MainLoop.h"
#include "runtime/image/ResourceManagerVersion.h"
#include "runtime/core/RuntimeMain.h"
#include "support/report/FailureReport.h"

namespace {

const char kSource[] = "application";

// Reports a null self (or app) and tells the caller to go no further.
bool Missing(RuntimeObject* self, int line, const char* condition = "self") {
  // The caller passes its own __LINE__, so the report points at the entry point that was given
  // null and not at this helper. The condition is only text for the report.
  if (self) return false;
  RuntimeReportFailure(kFailureDialog, kErrorFailedAssertion, kSource, line, condition, nullptr);
  return true;
}

// Puts a new reference in a field and gives up the old one, so the counts and the field change
// together. Passing null empties the field, which is how the finalizer uses it.
void Replace(RuntimeObject** field, RuntimeObject* value) {
  RuntimeLockUnlockObjects(value, *field);
  *field = value;
}

}  // namespace

// A null application answers false without a report, unlike the entry points below.
bool ApplicationAutoQuit(RuntimeObject* app) { return app && ApplicationFields(app)->autoQuit; }

// Sets only two fields. The others must already be zero: ApplicationAddMenuHandler tests
// menuHandlers for null, and Replace treats whatever a field holds as a reference to release.
extern "C" void ApplicationInitializer(RuntimeObject* self) {
  if (Missing(self, __LINE__)) return;
  ApplicationInstance* a = ApplicationFields(self);
  // The MDI frame window object comes with the window classes; without
  // them (the runtime alone) the property stays nil.
  a->mdiWindow = WindowLayer().newMDIWindow();
  // An application quits with its last window unless its code turns AutoQuit off.
  a->autoQuit = 1;
}

extern "C" void ApplicationFinalizer(RuntimeObject* self) {
  if (Missing(self, __LINE__)) return;
  ApplicationInstance* a = ApplicationFields(self);
  // Pollable objects go first, while the application's fields are still intact.
  ApplicationRemoveAllPollableObjects(self);
  Replace(&a->mdiWindow, nullptr);
  Replace(&a->dockItem, nullptr);
  Replace(&a->menuBar, nullptr);
  Replace(&a->mouseCursor, nullptr);
  delete a->menuHandlers;
  // Cleared so that no later test takes the deleted map for a live one.
  a->menuHandlers = nullptr;
  // Comes last, once the instance has given up everything it held.
  ApplicationObjectForget(self);
}

extern "C" int32_t AppAutoCloseGetter(RuntimeObject* self, int32_t parameter) {
  if (Missing(self, __LINE__)) return 0;
  return ApplicationFields(self)->autoQuit ? 1 : 0;
}

extern "C" void AppAutoCloseSetter(RuntimeObject* self, int32_t parameter, int32_t value) {
  if (Missing(self, __LINE__)) return;
  // Only the low byte of value decides, and it is stored as 0 or 1: 0x100 gives 0, while 0x101 and
  // 2 give 1.
  ApplicationFields(self)->autoQuit = (value & 0xFF) ? 1 : 0;
}

extern "C" int32_t AppBalloonHelpVisibleGetter(RuntimeObject* self, int32_t parameter) {
  if (Missing(self, __LINE__)) return 0;
  return ApplicationFields(self)->balloonHelpVisible ? 1 : 0;
}

extern "C" void AppBalloonHelpVisibleSetter(RuntimeObject* self, int32_t parameter,
                                            int32_t value) {
  if (Missing(self, __LINE__)) return;
  ApplicationFields(self)->balloonHelpVisible = (value & 0xFF) ? 1 : 0;
}

extern "C" RuntimeObject* AppMenuBarGetter(RuntimeObject* self, int32_t parameter) {
  if (Missing(self, __LINE__, "app")) return nullptr;
  RuntimeObject* bar = ApplicationFields(self)->menuBar;
  // The caller receives a reference of its own and must unlock it; the field keeps its own. A nil
  // menu bar is returned without locking.
  if (bar) RuntimeLockObject(bar);
  return bar;
}

extern "C" void AppMenuBarSetter(RuntimeObject* self, int32_t parameter, RuntimeObject* value) {
  if (Missing(self, __LINE__, "app")) return;
  // The setter takes its own reference to value, so the caller's is not used up.
  Replace(&ApplicationFields(self)->menuBar, value);
}

extern "C" RuntimeObject* AppDockItemGetter(RuntimeObject* self, int32_t parameter) {
  if (Missing(self, __LINE__)) return nullptr;
  RuntimeObject* item = ApplicationFields(self)->dockItem;
  if (item) RuntimeLockObject(item);
  return item;
}

// The version does not come from the instance, so self is not checked. The index picks the part,
// as bound in ApplicationClass.cpp: 0 is MajorVersion and 5 is RegionCode.
extern "C" int32_t AppIntegerVersionStuffGetter(RuntimeObject* self, int32_t index) {
  return ApplicationVersionInteger(index);
}

extern "C" stringStorage* AppStringVersionStuffGetter(RuntimeObject* self, int32_t index) {
  // Takes the storage out of the temporary string, which is destroyed at the end of this
  // statement, and hands it to the caller.
  return ApplicationVersionString(index).ExtractStringStorage();
}

// Sleeps through the runtime and not on the object, so a null self does no harm here.
extern "C" void AppSleepCurrentThread(RuntimeObject* self, int32_t milliseconds) {
  RuntimeSleepMs(milliseconds);
}

extern "C" int32_t AppGetCurrentEventTime(RuntimeObject* self) {
  // Milliseconds of GTK's clock in ticks of 1/60 s; without a display
  // there are no events.
  int64_t ms = RuntimeHasDisplay() ? (int64_t)gtk_get_current_event_time() : 0;
  // The product needs 64 bits: GTK's 32-bit time multiplied by 60 can pass the 32-bit range, while
  // the quotient fits again. The division rounds down: 1000 ms give 60 ticks, 50 ms give 3 and 16
  // ms give 0.
  return (int32_t)(ms * 60 / 1000);
}

extern "C" RuntimeObject* AppFolderItemGetter(RuntimeObject* self, int32_t parameter) {
  return FilesLayer().applicationFile();
}

// Makes a new instance on each read. The result is nil when the files layer supplies no class for
// it.
extern "C" RuntimeObject* appResourceForkGetter(RuntimeObject* self, int32_t parameter) {
  ObjectDefinition* d = FilesLayer().resourceForkClass();
  return d ? DefinitionNewInstance(d) : nullptr;
}

extern "C" void appMouseCursorSetter(RuntimeObject* self, int32_t parameter,
                                     RuntimeObject* cursor) {
  if (Missing(self, __LINE__)) return;
  Replace(&ApplicationFields(self)->mouseCursor, cursor);
  // The window layer is told after the field has changed, so code that reads the property during
  // this call sees the new cursor. A nil cursor is passed on as well.
  WindowLayer().applicationCursorChanged(cursor);
}

extern "C" void ApplicationAddMenuHandler(RuntimeObject* self, stringStorage* name,
                                          void* handler) {
  // A null self is reported, but a null handler is ignored silently. Neither creates the map.
  if (Missing(self, __LINE__) || !handler) return;
  ApplicationInstance* a = ApplicationFields(self);
  if (!a->menuHandlers) a->menuHandlers = new StringMap<void*>(256);
  a->menuHandlers->AddEntry(string(name), handler);
}
