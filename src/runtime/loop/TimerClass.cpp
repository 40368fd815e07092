// The class description of the Timer: its properties, methods and the
// Action event, bound to the entry points of Timer.cpp.
#include "objects/classes/ClassSpec.h"
#include "runtime/binding/BindingInterfaces.h"
#include "runtime/loop/Timer.h"

namespace {

constexpr ParameterSpec kReceiver[] = {
    {"receiver", ActionNotificationReceiverInterfaceDefinition}};
constexpr DefinitionGetter kInterfaces[] = {ActionSourceInterfaceDefinition};

// Mode and Period name setters because a new value has to replace the running GLib timeout, which
// a plain store into the field would not do. Enabled needs none: TimerTimeoutCallback reads the
// field at each firing and runs nothing while it is 0.
constexpr PropertySpec kProperties[] = {
    FieldProperty("Mode", gIntegerType, offsetof(TimerInstance, mode))
        .Setter(QN_ROUTINE(timerModeSetter)),
    FieldProperty("Period", gIntegerType, offsetof(TimerInstance, period))
        .Setter(QN_ROUTINE(timerPeriodSetter)),
    FieldProperty("Enabled", gBooleanType, offsetof(TimerInstance, enabled)),
};

constexpr MethodSpec kMethods[] = {
    Sub("Reset", QN_ROUTINE(RuntimeTimerReset)),
    Sub("addActionNotificationReceiver", kReceiver,
        QN_ROUTINE(TimerAddActionNotificationReceiver)),
    Sub("removeActionNotificationReceiver", kReceiver,
        QN_ROUTINE(TimerRemoveActionNotificationReceiver)),
};

// The event names its class through the function TimerClassDefinition, not through kTimerClass, so
// class and event can refer to each other.
constexpr EventDecl* const kEvents[] = {&TimerActionEvent};

}  // namespace

// The finalizer has to run before the instance's memory goes: it removes the timeout, whose
// callback holds a plain pointer to the instance.
constexpr ClassSpec kTimerClass = ClassSpec("Timer", TimerClassDefinition, sizeof(TimerInstance))
                                      .ConsoleSafe()
                                      .Initializer(QN_ROUTINE(RuntimeTimerConstructor))
                                      .Finalizer(QN_ROUTINE(RuntimeTimerDestructor))
                                      .Properties(kProperties)
                                      .Methods(kMethods)
                                      .Events(kEvents)
                                      .Interfaces(kInterfaces);

ObjectDefinition* TimerClassDefinition() { return DefinitionOf<kTimerClass>(); }
