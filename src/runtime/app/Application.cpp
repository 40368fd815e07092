#include "runtime/app/Application.h"

#include <gtk/gtk.h>

#include "objects/classes/DefinitionConverter.h"
#include "objects/classes/PropertyAccessors.h"
#include "objects/classes/TypeDescriptor.h"
#include "runtime/UpperLayers.h"
#include "runtime/app/ApplicationEvents.h"
#include "runtime/app/ApplicationObject.h"
#include "runtime/loop/ApplicationPollables.h"
#include "runtime/loop/MainLoop.h"
#include "runtime/resources/ResourceManagerVersion.h"
#include "runtime/threads/Thread.h"
#include "support/FailureReport.h"

namespace {

const char kSource[] = "application";

// Reports a null self (or app) and tells the caller to go no further.
bool Missing(RuntimeObject* self, int line, const char* condition = "self") {
  if (self) return false;
  RuntimeReportFailure(kFailureDialog, kErrorFailedAssertion, kSource, line, condition, nullptr);
  return true;
}

void Replace(RuntimeObject** field, RuntimeObject* value) {
  RuntimeLockUnlockObjects(value, *field);
  *field = value;
}

// Object properties whose classes come with the window layer are typed as
// plain objects until then.
#define OBJECT_TYPE ObjectClassDefinition()

#define FIELD(name) (int32_t) offsetof(ApplicationInstance, name)
#define VERSION_INT(name, index)                                                             \
  {0x4, name, &gIntegerType, (void*)AppIntegerVersionStuffGetter,                            \
   "AppIntegerVersionStuffGetter", nullptr, nullptr, index, 0}
#define VERSION_STRING(name, index)                                                          \
  {0x4, name, &gStringType, (void*)AppStringVersionStuffGetter, "AppStringVersionStuffGetter", \
   nullptr, nullptr, index, 0}

void AddProperties(ObjectDefinition* d) {
  const PropertyRow rows[] = {
      {0, "MouseCursor", OBJECT_TYPE, (void*)objGetter, "objGetter", (void*)appMouseCursorSetter,
       "appMouseCursorSetter", FIELD(mouseCursor), 0},
      {0, "ResourceFork", OBJECT_TYPE, (void*)appResourceForkGetter, "appResourceForkGetter",
       nullptr, nullptr, 0, 0},
      {0, "MDIWindow", OBJECT_TYPE, (void*)objGetter, "objGetter", (void*)objSetter, "objSetter",
       FIELD(mdiWindow), 0},
      {0, "BalloonHelpVisible", &gBooleanType, (void*)AppBalloonHelpVisibleGetter,
       "AppBalloonHelpVisibleGetter", (void*)AppBalloonHelpVisibleSetter,
       "AppBalloonHelpVisibleSetter", 0, 0},
      VERSION_INT("MajorVersion", 0),
      VERSION_INT("MinorVersion", 1),
      VERSION_INT("BugVersion", 2),
      VERSION_INT("StageCode", 3),
      VERSION_INT("NonReleaseVersion", 4),
      VERSION_INT("RegionCode", 5),
      VERSION_STRING("ShortVersion", 0),
      VERSION_STRING("LongVersion", 1),
      VERSION_STRING("PackageInfo", 2),
      {0, "MenuBar", OBJECT_TYPE, (void*)AppMenuBarGetter, "AppMenuBarGetter",
       (void*)AppMenuBarSetter, "AppMenuBarSetter", 0, 0},
      {0, "DockItem", OBJECT_TYPE, (void*)AppDockItemGetter, "AppDockItemGetter", nullptr,
       nullptr, 0, 0},
      {0x4, "AutoQuit", &gBooleanType, (void*)AppAutoCloseGetter, "AppAutoCloseGetter",
       (void*)AppAutoCloseSetter, "AppAutoCloseSetter", 0, 0},
      {0x4, "ExecutableFile", FilesLayer().folderItemClass(), (void*)AppFolderItemGetter,
       "AppFolderItemGetter", nullptr, nullptr, 0, 0},
      {0x4, "CurrentThread", ThreadClassDefinition(), (void*)QUILGetCurrentThread,
       "QUILGetCurrentThread", nullptr, nullptr, 0, 0},
  };
  DefinitionSetProperties(d, ObjectDefinitionAddProperties(rows, sizeof rows / sizeof rows[0]));
}

void AddMembers(ObjectDefinition* d) {
  static MemberRow rows[1];
  rows[0].name = "_CurrentEventTime";
  rows[0].resultType = &gIntegerType;
  rows[0].routine = (void*)AppGetCurrentEventTime;
  rows[0].linkName = "AppGetCurrentEventTime";
  ObjectDefinitionAddMethods(d, rows, 1);
}

}  // namespace

ObjectDefinition* ApplicationClassDefinition() {
  static ObjectDefinition defn;
  if (!defn.className.IsEmpty()) return &defn;
  defn.className = string("Application");
  defn.super = ObjectClassDefinition();
  defn.objectSize = (int32_t)sizeof(ApplicationInstance);
  defn.consoleSafe = 1;
  defn.staticRows = 1;
  defn.initializer.toc = (void*)ApplicationInitializer;
  defn.initializer.linkName = "ApplicationInitializer";
  defn.finalizer.toc = (void*)ApplicationFinalizer;
  defn.finalizer.linkName = "ApplicationFinalizer";
  AddProperties(&defn);
  AddMembers(&defn);
  ApplicationAddEvents(&defn);
  return &defn;
}

bool ApplicationAutoQuit(RuntimeObject* app) { return app && ApplicationFields(app)->autoQuit; }

extern "C" void ApplicationInitializer(RuntimeObject* self) {
  if (Missing(self, __LINE__)) return;
  ApplicationInstance* a = ApplicationFields(self);
  // The MDI frame window object comes with the window classes; until they
  // exist the property stays nil.
  a->mdiWindow = nullptr;
  a->autoQuit = 1;
}

extern "C" void ApplicationFinalizer(RuntimeObject* self) {
  if (Missing(self, __LINE__)) return;
  ApplicationInstance* a = ApplicationFields(self);
  ApplicationRemoveAllPollableObjects(self);
  Replace(&a->mdiWindow, nullptr);
  Replace(&a->dockItem, nullptr);
  Replace(&a->menuBar, nullptr);
  Replace(&a->mouseCursor, nullptr);
  delete a->menuHandlers;
  a->menuHandlers = nullptr;
  ApplicationObjectForget(self);
}

extern "C" int32_t AppAutoCloseGetter(RuntimeObject* self, int32_t parameter) {
  if (Missing(self, __LINE__)) return 0;
  return ApplicationFields(self)->autoQuit ? 1 : 0;
}

extern "C" void AppAutoCloseSetter(RuntimeObject* self, int32_t parameter, int32_t value) {
  if (Missing(self, __LINE__)) return;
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
  if (bar) RuntimeLockObject(bar);
  return bar;
}

extern "C" void AppMenuBarSetter(RuntimeObject* self, int32_t parameter, RuntimeObject* value) {
  if (Missing(self, __LINE__, "app")) return;
  Replace(&ApplicationFields(self)->menuBar, value);
}

extern "C" RuntimeObject* AppDockItemGetter(RuntimeObject* self, int32_t parameter) {
  if (Missing(self, __LINE__)) return nullptr;
  RuntimeObject* item = ApplicationFields(self)->dockItem;
  if (item) RuntimeLockObject(item);
  return item;
}

extern "C" int32_t AppIntegerVersionStuffGetter(RuntimeObject* self, int32_t index) {
  return ApplicationVersionInteger(index);
}

extern "C" stringStorage* AppStringVersionStuffGetter(RuntimeObject* self, int32_t index) {
  return ApplicationVersionString(index).ExtractStringStorage();
}

extern "C" void AppSleepCurrentThread(RuntimeObject* self, int32_t milliseconds) {
  RuntimeSleepMs(milliseconds);
}

extern "C" int32_t AppGetCurrentEventTime(RuntimeObject* self) {
  // Milliseconds of GTK's clock in ticks of 1/60 s.
  int64_t ms = gdk_display_get_default() ? (int64_t)gtk_get_current_event_time() : 0;
  return (int32_t)(ms * 60 / 1000);
}

extern "C" RuntimeObject* AppFolderItemGetter(RuntimeObject* self, int32_t parameter) {
  return FilesLayer().applicationFile();
}

extern "C" RuntimeObject* appResourceForkGetter(RuntimeObject* self, int32_t parameter) {
  ObjectDefinition* d = FilesLayer().resourceForkClass();
  return d ? DefinitionNewInstance(d) : nullptr;
}

extern "C" void appMouseCursorSetter(RuntimeObject* self, int32_t parameter,
                                     RuntimeObject* cursor) {
  if (Missing(self, __LINE__)) return;
  Replace(&ApplicationFields(self)->mouseCursor, cursor);
  WindowLayer().applicationCursorChanged(cursor);
}

extern "C" void ApplicationAddMenuHandler(RuntimeObject* self, stringStorage* name,
                                          void* handler) {
  if (Missing(self, __LINE__) || !handler) return;
  ApplicationInstance* a = ApplicationFields(self);
  if (!a->menuHandlers) a->menuHandlers = new StringMap<void*>(256);
  a->menuHandlers->AddEntry(string(name), handler);
}
