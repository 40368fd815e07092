#include "runtime/plugins/PluginResolver.h"

#include "runtime/linking/GuiEntryPoints.h"
#include "runtime/linking/RelocEntry.h"

extern "C" void* PluginResolveEntryPoint(const char* name) {
  if (!name || !*name) return nullptr;
  RelocEntry* entry = FindRelocEntry(name);
  if (!entry) return nullptr;
  // The plug-in may call it at once.
  RequireGuiFor(entry);
  return entry->code;
}
