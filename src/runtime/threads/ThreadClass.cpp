// The class definition of the Thread: its Run event, methods and
// properties, bound to the entry points of Thread.cpp.
#include "objects/classes/TypeDescriptor.h"
#include "runtime/linking/RelocEntry.h"
#include "runtime/threads/Thread.h"

namespace {

EventRow gThreadEvents[] = {{kRowConsoleSafe, "Run", "", "", nullptr, 0}};

ParameterRecord gSleepParameters[2] = {
    {"milliseconds", &gIntegerType, 0, 0, 0, {}},
    {"wakeEarly", &gBooleanType, kParamOptional, 0, 0, {}},
};

#define FIELD(f) (int32_t) offsetof(ThreadInstance, f)

}  // namespace

const ObjectHook* ThreadRunHook() {
  ThreadClassDefinition();
  return gThreadEvents[0].hook;
}

ObjectDefinition* ThreadClassDefinition() {
  static ObjectDefinition defn;
  if (!defn.className.IsEmpty()) return &defn;
  defn.className = string("Thread");
  defn.super = ObjectClassDefinition();
  defn.objectSize = (int32_t)sizeof(ThreadInstance);
  defn.consoleSafe = 1;
  defn.staticRows = 1;
  defn.initializer.toc = (void*)ThreadInitializer;
  defn.initializer.linkName = "ThreadInitializer";

  const PropertyRow properties[] = {
      {kRowConsoleSafe, "StackSize", &gIntegerType, (void*)ThreadGetStackSize,
       "ThreadGetStackSize", (void*)ThreadSetStackSize, "ThreadSetStackSize", FIELD(stackSize), 0},
      {kRowConsoleSafe, "ThreadID", &gIntegerType, (void*)ThreadGetID, "ThreadGetID", nullptr,
       nullptr, 0, 0},
      {kRowConsoleSafe, "Priority", &gIntegerType, (void*)ThreadGetPriority, "ThreadGetPriority",
       (void*)ThreadSetPriority, "ThreadSetPriority", FIELD(priority), 0},
      {kRowConsoleSafe, "State", &gIntegerType, (void*)ThreadGetState, "ThreadGetState", nullptr,
       nullptr, 0, 0},
  };
  DefinitionSetProperties(&defn, ObjectDefinitionAddProperties(properties, 4));

  const MemberRow methods[] = {
      ConsoleSafeMemberRow("Run", nullptr, (void*)threadRun, "threadRun", nullptr, 0),
      ConsoleSafeMemberRow("Suspend", nullptr, (void*)ThreadSuspend, "ThreadSuspend", nullptr, 0),
      ConsoleSafeMemberRow("Resume", nullptr, (void*)ThreadResume, "ThreadResume", nullptr, 0),
      ConsoleSafeMemberRow("Sleep", nullptr, (void*)ThreadSleep, "ThreadSleep", gSleepParameters,
                           2),
  };
  ObjectDefinitionAddMethods(&defn, methods, 4);
  ObjectDefinitionAddHooks(&defn, gThreadEvents, 1);

  AddRelocEntry("DebuggerThreadCount", (void*)DebuggerThreadCount);
  AddRelocEntry("DebuggerThreadLookup", (void*)DebuggerThreadLookup);
  return &defn;
}
