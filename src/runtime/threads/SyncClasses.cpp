// The class definitions of Semaphore, CriticalSection and Mutex, bound to
// the entry points of Semaphore.cpp, CriticalSection.cpp and Mutex.cpp.
#include "objects/classes/TypeDescriptor.h"
#include "runtime/threads/CriticalSection.h"
#include "runtime/threads/Mutex.h"
#include "runtime/threads/Semaphore.h"

namespace {

ParameterRecord gInitialCount[1] = {{"initialCount", &gIntegerType, kParamOptional, 1, 0, {}}};
ParameterRecord gMutexName[1] = {{"name", &gStringType, 0, 0, 0, {}}};

void Begin(ObjectDefinition* defn, const char* name, ObjectDefinition* super, int32_t size) {
  defn->className = string(name);
  defn->super = super;
  defn->objectSize = size;
  defn->consoleSafe = 1;
  defn->staticRows = 1;
}

void SetLifetime(ObjectDefinition* defn, void* initializer, const char* initializerName,
                 void* finalizer, const char* finalizerName) {
  defn->initializer.toc = initializer;
  defn->initializer.linkName = initializerName;
  defn->finalizer.toc = finalizer;
  defn->finalizer.linkName = finalizerName;
}

}  // namespace

ObjectDefinition* SemaphoreClassDefinition() {
  static ObjectDefinition defn;
  if (!defn.className.IsEmpty()) return &defn;
  Begin(&defn, "Semaphore", ObjectClassDefinition(), (int32_t)sizeof(SemaphoreInstance));
  SetLifetime(&defn, (void*)SemaphoreInitializer, "SemaphoreInitializer",
              (void*)SemaphoreFinalizer, "SemaphoreFinalizer");
  const MemberRow methods[] = {
      ConsoleSafeMemberRow("Signal", nullptr, (void*)Semaphore_Signal, "Semaphore_Signal", nullptr,
                           0),
      ConsoleSafeMemberRow("TrySignal", &gBooleanType, (void*)Semaphore_TrySignal,
                           "Semaphore_TrySignal", nullptr, 0),
      ConsoleSafeMemberRow("Release", nullptr, (void*)semaphore_release, "semaphore_release",
                           nullptr, 0),
      ConsoleSafeMemberRow("Constructor", nullptr, (void*)Semaphore_Constructor,
                           "Semaphore_Constructor", gInitialCount, 1),
  };
  ObjectDefinitionAddMethods(&defn, methods, 4);
  return &defn;
}

ObjectDefinition* CriticalSectionClassDefinition() {
  static ObjectDefinition defn;
  if (!defn.className.IsEmpty()) return &defn;
  Begin(&defn, "CriticalSection", ObjectClassDefinition(),
        (int32_t)sizeof(CriticalSectionInstance));
  SetLifetime(&defn, (void*)CriticalSectionInitializer, "CriticalSectionInitializer",
              (void*)CriticalSectionFinalizer, "CriticalSectionFinalizer");
  const MemberRow methods[] = {
      ConsoleSafeMemberRow("Enter", nullptr, (void*)criticalsection_enter, "criticalsection_enter",
                           nullptr, 0),
      ConsoleSafeMemberRow("TryEnter", &gBooleanType, (void*)CriticalSection_TryEnter,
                           "CriticalSection_TryEnter", nullptr, 0),
      ConsoleSafeMemberRow("Leave", nullptr, (void*)criticalsection_leave, "criticalsection_leave",
                           nullptr, 0),
  };
  ObjectDefinitionAddMethods(&defn, methods, 3);
  return &defn;
}

ObjectDefinition* MutexClassDefinition() {
  static ObjectDefinition defn;
  if (!defn.className.IsEmpty()) return &defn;
  Begin(&defn, "Mutex", CriticalSectionClassDefinition(), (int32_t)sizeof(MutexInstance));
  SetLifetime(&defn, (void*)MutexInitializer, "MutexInitializer", (void*)MutexFinalizer,
              "MutexFinalizer");
  const MemberRow methods[] = {
      ConsoleSafeMemberRow("Enter", nullptr, (void*)MutexLock, "MutexLock", nullptr, 0),
      ConsoleSafeMemberRow("TryEnter", &gBooleanType, (void*)MutexTryLock, "MutexTryLock", nullptr,
                           0),
      ConsoleSafeMemberRow("Leave", nullptr, (void*)MutexUnlock, "MutexUnlock", nullptr, 0),
      ConsoleSafeMemberRow("Constructor", nullptr, (void*)MutexContructor, "MutexContructor",
                           gMutexName, 1),
  };
  ObjectDefinitionAddMethods(&defn, methods, 4);
  return &defn;
}
