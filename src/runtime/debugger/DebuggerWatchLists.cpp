// Watched objects and arrays: the environment is told once when one goes.
#include <stdio.h>

#include <algorithm>

#include "objects/core/RuntimeArray.h"
#include "runtime/debugger/DebuggerCommands.h"
#include "runtime/debugger/DebuggerHex.h"
#include "runtime/debugger/DebuggerSession.h"
#include "runtime/debugger/GuardedMemory.h"

namespace {

// Lists only addresses at which a record of Record may stand, each once,
// and no more than kDebuggerMostWatched of them.
template <typename Record, typename T>
bool Watch(std::vector<T*>* list, const std::string& argument) {
  uint32_t address = 0;
  T* item = nullptr;
  if (DebuggerHexDecode32(argument, &address) &&
      RecordMayStandAt<Record>((const void*)(uintptr_t)address))
    item = (T*)(uintptr_t)address;
  if (item && list->size() < kDebuggerMostWatched &&
      std::find(list->begin(), list->end(), item) == list->end())
    list->push_back(item);
  return false;
}

template <typename T>
bool Unwatch(std::vector<T*>* list, const std::string& argument) {
  uint32_t address = 0;
  if (DebuggerHexDecode32(argument, &address))
    list->erase(std::remove(list->begin(), list->end(), (T*)(uintptr_t)address), list->end());
  return false;
}

// Takes item off the list; when it was there, sends tag with its address in
// hex without leading zeros.
template <typename T>
void Gone(std::vector<T*>* list, T* item, const char* tag) {
  auto found = std::find(list->begin(), list->end(), item);
  if (found == list->end()) return;
  list->erase(found);
  char hex[16];
  snprintf(hex, sizeof hex, "%X", (unsigned)(uintptr_t)item);
  DebuggerSendReply(tag, hex);
}

}  // namespace

bool DebuggerWatchObject(const std::string& a) {
  return Watch<RuntimeObject>(&gDebugger.watchedObjects, a);
}
bool DebuggerUnwatchObject(const std::string& a) { return Unwatch(&gDebugger.watchedObjects, a); }
bool DebuggerWatchArray(const std::string& a) {
  return Watch<RuntimeArray>(&gDebugger.watchedArrays, a);
}
bool DebuggerUnwatchArray(const std::string& a) { return Unwatch(&gDebugger.watchedArrays, a); }

void DebuggerObjectDestroyed(RuntimeObject* object) {
  Gone(&gDebugger.watchedObjects, object, QN_DEBUG_MSG_OBJECT_GONE);
}

void DebuggerArrayFreed(void* array) {
  Gone(&gDebugger.watchedArrays, array, QN_DEBUG_MSG_ARRAY_GONE);
}
