#include "runtime/plugins/PluginResolver.h"

#include "runtime/linking/RelocEntry.h"

extern "C" void* PluginResolveEntryPoint(const char* name) {
  if (!name || !*name) return nullptr;
  RelocEntry* entry = FindRelocEntry(name);
  return entry ? entry->code : nullptr;
}
