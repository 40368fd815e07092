// The class description of Application: its properties, the
// _CurrentEventTime method and its events, bound to the entry points of
// Application.cpp and its neighbours.
#include "objects/classes/ClassSpec.h"
#include "runtime/core/UpperLayers.h"
#include "runtime/app/Application.h"
#include "runtime/app/ApplicationEvents.h"
#include "runtime/core/ApplicationObject.h"
#include "runtime/app/ApplicationPollables.h"
#include "runtime/app/ApplicationQuit.h"
#include "runtime/threads/Thread.h"

namespace {

// Object properties whose classes come with the window layer are typed as
// plain objects until then.
constexpr DefinitionGetter kObject = ObjectClassDefinition;

// Properties made here share one getter and differ only in the index that it receives as its
// second argument. Reading BugVersion, for example, calls AppIntegerVersionStuffGetter with 2.
constexpr PropertySpec VersionNumber(const char* name, int32_t index) {
  return Property(name, gIntegerType, QN_ROUTINE(AppIntegerVersionStuffGetter))
      .Parameter(index)
      .Flags(kRowConsoleSafe);
}

// The text indices are a series of their own: 0 is ShortVersion here, but MajorVersion in
// VersionNumber.
constexpr PropertySpec VersionText(const char* name, int32_t index) {
  return Property(name, gStringType, QN_ROUTINE(AppStringVersionStuffGetter))
      .Parameter(index)
      .Flags(kRowConsoleSafe);
}

// A property either names a field by its offset or goes through accessor routines. MouseCursor
// combines both: it is described by its field, but writes go through the setter so that the window
// layer hears of the change. Rows that also serve console applications carry kRowConsoleSafe one
// by one; those for the cursor, menu bar, dock and MDI window do not. The index given to each
// version row must match what the shared getter expects.
constexpr PropertySpec kProperties[] = {
    FieldProperty("MouseCursor", kObject, offsetof(ApplicationInstance, mouseCursor))
        .Setter(QN_ROUTINE(appMouseCursorSetter)),
    Property("ResourceFork", kObject, QN_ROUTINE(appResourceForkGetter)),
    FieldProperty("MDIWindow", kObject, offsetof(ApplicationInstance, mdiWindow)),
    Property("BalloonHelpVisible", gBooleanType, QN_ROUTINE(AppBalloonHelpVisibleGetter),
             QN_ROUTINE(AppBalloonHelpVisibleSetter)),
    VersionNumber("MajorVersion", 0),
    VersionNumber("MinorVersion", 1),
    VersionNumber("BugVersion", 2),
    VersionNumber("StageCode", 3),
    VersionNumber("NonReleaseVersion", 4),
    VersionNumber("RegionCode", 5),
    VersionText("ShortVersion", 0),
    VersionText("LongVersion", 1),
    VersionText("PackageInfo", 2),
    Property("MenuBar", kObject, QN_ROUTINE(AppMenuBarGetter), QN_ROUTINE(AppMenuBarSetter)),
    Property("DockItem", kObject, QN_ROUTINE(AppDockItemGetter)),
    Property("AutoQuit", gBooleanType, QN_ROUTINE(AppAutoCloseGetter),
             QN_ROUTINE(AppAutoCloseSetter))
        .Flags(kRowConsoleSafe),
    Property("ExecutableFile", FilesLayerFolderItemClass, QN_ROUTINE(AppFolderItemGetter))
        .Flags(kRowConsoleSafe),
    Property("CurrentThread", ThreadClassDefinition, QN_ROUTINE(QUILGetCurrentThread))
        .Flags(kRowConsoleSafe),
};

// Declared with its return type alone; the routine receives just the object.
constexpr MethodSpec kMethods[] = {
    Function("_CurrentEventTime", gIntegerType, QN_ROUTINE(AppGetCurrentEventTime)),
};

// The array holds the addresses of event declarations that live elsewhere. Only the addresses have
// to be constant, so the declarations themselves may change at run time.
constexpr EventDecl* const kEvents[] = {
    &AppOpenEvent,     &AppCloseEvent,    &AppEnableMenuItemsEvent,    &AppNewDocumentEvent,
    &AppOpenDocumentEvent, &AppHandleAppleEventEvent, &AppActivateEvent, &AppDeactivateEvent,
    &AppUnhandledExceptionEvent, &AppCancelCloseEvent,
};

// Routines that belong to the class but are neither property accessors nor methods of the tables
// above. A new one needs a row here, because RuntimeEntryPoints.cpp does not list them.
constexpr Routine kEntryPoints[] = {
    QN_ROUTINE(getAppObject),
    QN_ROUTINE(AppSleepCurrentThread),
    QN_ROUTINE(ApplicationNewDocument),
    QN_ROUTINE(ApplicationOpenDocument),
    QN_ROUTINE(ApplicationAddMenuHandler),
    QN_ROUTINE(ApplicationAddPollableObject),
    QN_ROUTINE(ApplicationRemovePollableObject),
    QN_ROUTINE(QN_ApplicationQuit),
};

}  // namespace

// Ties the tables above to the instance layout. The size comes from ApplicationInstance, so a
// field added there is counted without a change here. The specification holds the address of
// ApplicationClassDefinition, which in turn refers back to the specification; this works because
// the function is not called while the constant is built.
constexpr ClassSpec kApplicationClass =
    ClassSpec("Application", ApplicationClassDefinition, sizeof(ApplicationInstance))
        .ConsoleSafe()
        .RowFlags(kRowNoFlags)
        .Initializer(QN_ROUTINE(ApplicationInitializer))
        .Finalizer(QN_ROUTINE(ApplicationFinalizer))
        .Properties(kProperties)
        .Methods(kMethods)
        .Events(kEvents)
        .EntryPoints(kEntryPoints);

// The specification is a template argument, so the definition belongs to this one constant and
// callers need not pass it.
ObjectDefinition* ApplicationClassDefinition() { return DefinitionOf<kApplicationClass>(); }
