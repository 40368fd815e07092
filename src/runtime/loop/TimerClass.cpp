// The class definition of the Timer: its properties, methods and the Action
// event, bound to the entry points of Timer.cpp.
#include "objects/classes/IntrinsicClassRegistry.h"
#include "objects/classes/PropertyAccessors.h"
#include "objects/classes/TypeDescriptor.h"
#include "runtime/loop/Timer.h"

namespace {

constexpr uint32_t kConsoleSafe = 0x4;

EventRow gTimerEvents[] = {{kConsoleSafe, "Action", "", "", nullptr, 0}};

// Receivers are typed by the binding layer's interface once it registers;
// until then any object will do.
ParameterRecord gReceiverParameter[1] = {{"receiver", nullptr, 0, 0, 0, {}}};

#define FIELD(f) (int32_t) offsetof(TimerInstance, f)

}  // namespace

const ObjectHook* TimerActionHook() {
  TimerClassDefinition();
  return gTimerEvents[0].hook;
}

ObjectDefinition* TimerClassDefinition() {
  static ObjectDefinition defn;
  if (!defn.className.IsEmpty()) return &defn;
  defn.className = string("Timer");
  defn.super = ObjectClassDefinition();
  defn.objectSize = (int32_t)sizeof(TimerInstance);
  defn.consoleSafe = 1;
  defn.staticRows = 1;
  defn.initializer.toc = (void*)RuntimeTimerConstructor;
  defn.initializer.linkName = "RuntimeTimerConstructor";
  defn.finalizer.toc = (void*)RuntimeTimerDestructor;
  defn.finalizer.linkName = "RuntimeTimerDestructor";

  const PropertyRow properties[] = {
      {kConsoleSafe, "Mode", &gIntegerType, (void*)intGetter, "intGetter", (void*)timerModeSetter,
       "timerModeSetter", FIELD(mode), 0},
      {kConsoleSafe, "Period", &gIntegerType, (void*)intGetter, "intGetter",
       (void*)timerPeriodSetter, "timerPeriodSetter", FIELD(period), 0},
      {kConsoleSafe, "Enabled", &gBooleanType, (void*)boolGetter, "boolGetter", (void*)boolSetter,
       "boolSetter", FIELD(enabled), 0},
  };
  DefinitionSetProperties(&defn, ObjectDefinitionAddProperties(properties, 3));

  gReceiverParameter[0].type = ObjectClassDefinition();
  const MemberRow methods[] = {
      ConsoleSafeMemberRow("Reset", nullptr, (void*)RuntimeTimerReset, "RuntimeTimerReset"),
      ConsoleSafeMemberRow("addActionNotificationReceiver", nullptr,
                           (void*)TimerAddActionNotificationReceiver,
                           "TimerAddActionNotificationReceiver", gReceiverParameter, 1),
      ConsoleSafeMemberRow("removeActionNotificationReceiver", nullptr,
                           (void*)TimerRemoveActionNotificationReceiver,
                           "TimerRemoveActionNotificationReceiver", gReceiverParameter, 1),
  };
  ObjectDefinitionAddMethods(&defn, methods, 3);
  ObjectDefinitionAddHooks(&defn, gTimerEvents, 1);
  return &defn;
}

void RegisterTimerClass() { RegisterIntrinsicClass(TimerClassDefinition()); }
