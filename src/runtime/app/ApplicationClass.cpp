// The class description of Application: its properties, the
// _CurrentEventTime method and its events (ApplicationEvents.cpp), bound to
// the entry points of Application.cpp.
#include "objects/classes/PropertyAccessors.h"
#include "objects/classes/TypeDescriptor.h"
#include "runtime/UpperLayers.h"
#include "runtime/app/Application.h"
#include "runtime/app/ApplicationEvents.h"
#include "runtime/threads/Thread.h"

namespace {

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
