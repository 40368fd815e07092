// Modules and global methods that plug-ins register.
#include "runtime/plugins/PluginClasses.h"
#include "runtime/plugins/PluginMembers.h"

namespace {

constexpr int32_t kModuleVersion = 4;
constexpr int32_t kOldMethodVersion = 1;
constexpr int32_t kMethodVersion = 3;

}  // namespace

// Made on first use and never deleted, so the records stay valid for whatever still refers to them
// while the process ends.
Registry<LoadedModule>& PluginModules() {
  static Registry<LoadedModule>* registry = new Registry<LoadedModule>;
  return *registry;
}

Registry<PluginGlobalMethod>& PluginGlobalMethods() {
  static Registry<PluginGlobalMethod>* registry = new Registry<PluginGlobalMethod>;
  return *registry;
}

StringMap<LoadedModule*>& PluginModuleMap() {
  static StringMap<LoadedModule*>* map = new StringMap<LoadedModule*>(256);
  return *map;
}

extern "C" void PluginRegisterModule(QUILmoduleDefinition* record) {
  LoadedPlugin* plugin = CurrentPlugin();
  if (!record || !record->name || !plugin || plugin->version < kModuleVersion) return;
  ObjectDefinition* d = new ObjectDefinition();
  d->className = string(record->name);
  d->objectSize = 0;
  d->staticRows = 1;
  // The record's own version, not the plug-in's, decides the size of its method rows.
  PluginAddMethods(d, record->methods, record->methodCount, record->version);
  PluginModuleMap().AddEntry(d->className, PluginModules().Emplace(d, plugin, record));
}

extern "C" void PluginRegisterMethod(QUILmethodDefinition* record) {
  LoadedPlugin* plugin = CurrentPlugin();
  if (!record || !plugin) return;
  QUILmethodDefinition row = {};
  if (plugin->version == kOldMethodVersion) {
    // Version 1 records name their function by its row in the exports table, so exports must be
    // set before this call: index 2 reads word 7. They have no setter, and the zeroed row leaves
    // it null. A LoadedPlugin starts at version 1, so this layout applies until another version is
    // stored.
    const QUILmethodV1* old = (const QUILmethodV1*)record;
    row.function = PluginExportedFunction(plugin, old->exportIndex);
    row.declaration = old->declaration;
  } else if (plugin->version >= kMethodVersion) {
    row.function = record->function;
    row.setter = record->setter;
    row.declaration = record->declaration;
  } else {
    // Version 2 ends here, and its method is dropped without a report.
    return;
  }
  PluginGlobalMethods().Emplace(plugin, row);
}
