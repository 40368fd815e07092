// The class descriptions of ConsoleApplication and ServiceApplication,
// bound to the entry points of ConsoleApplication.cpp.
#include "objects/classes/ClassSpec.h"
#include "runtime/core/UpperLayers.h"
#include "runtime/app/Application.h"
#include "runtime/app/ConsoleApplication.h"
#include "runtime/threads/Thread.h"

namespace {

// Both properties name only a getter routine.
constexpr PropertySpec kConsoleProperties[] = {
    Property("ExecutableFile", FilesLayerFolderItemClass, QN_ROUTINE(AppFolderItemGetter)),
    Property("CurrentThread", ThreadClassDefinition, QN_ROUTINE(QUILGetCurrentThread)),
};
// Points at the very Event objects that ConsoleApplication.cpp raises, not at copies of them.
constexpr EventDecl* const kConsoleEvents[] = {&ConsoleRunEvent, &ConsoleUnhandledExceptionEvent};

constexpr MethodSpec kServiceMethods[] = {
    Function("Daemonize", gBooleanType, QN_ROUTINE(DaemonizeApp)),
};
// These events are raised on the registered console application object, as Run is.
constexpr EventDecl* const kServiceEvents[] = {&ServiceStopEvent, &ServicePauseEvent,
                                               &ServiceContinueEvent, &ServiceDontDaemonizeEvent};

}  // namespace

// The description and its definition getter refer to each other, which works because the header
// declares both beforehand. The initializer also registers the new object as the console
// application.
constexpr ClassSpec kConsoleApplicationClass =
    ClassSpec("ConsoleApplication", ConsoleApplicationClassDefinition,
              sizeof(ConsoleApplicationInstance))
        .ConsoleOnly()
        .Initializer(QN_ROUTINE(ConsoleApplicationInitializer))
        .Properties(kConsoleProperties)
        .Events(kConsoleEvents);

// The instance struct begins with ConsoleApplicationInstance, so routines of the superclass find
// their fields at the same offsets. Keep that member first.
constexpr ClassSpec kServiceApplicationClass =
    ClassSpec("ServiceApplication", ServiceApplicationClassDefinition,
              sizeof(ServiceApplicationInstance))
        .Super(ConsoleApplicationClassDefinition)
        .ConsoleOnly()
        .Methods(kServiceMethods)
        .Events(kServiceEvents);

// Events and descriptions take this getter's address, so the definition is obtained only when it
// is called.
ObjectDefinition* ConsoleApplicationClassDefinition() {
  return DefinitionOf<kConsoleApplicationClass>();
}

ObjectDefinition* ServiceApplicationClassDefinition() {
  return DefinitionOf<kServiceApplicationClass>();
}
