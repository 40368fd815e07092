// The table of plug-in members under composite names ("Class.Property.Get",
// "Class.Method(x As Integer)", "Class.Events.Open", "Module.Declaration"),
// which compiled code queries to call plug-in functions.
#pragma once
#include <stdint.h>

#include "runtime/plugins/QUILRecords.h"
#include "support/strings/StringMap.h"

// Adds the keys of one class, control, extension or module.
class PluginEntryTableBuilder {
 public:
  explicit PluginEntryTableBuilder(StringMap<void*>* table) : mTable(table) {}
  // alsoEntryPoint: the key joins the runtime's entry-point table too.
  void Add(const string& key, void* function, bool alsoEntryPoint);
  void AddProperties(const string& owner, const QUILproperty* rows, int32_t count);
  void AddMethods(const string& owner, QUILmethodDefinition* rows, int32_t count,
                  int32_t version);
  void AddEventInstances(const string& owner, const QUILeventInstance* rows, int32_t count);

 private:
  StringMap<void*>* mTable;
};

// The table, built on first use from the registries in this order: plug-in
// classes, plug-in controls, global methods, class extensions, modules.
StringMap<void*>* PluginEntryTable();

extern "C" {
// The function under the composite name; "_" is null without a look; an
// unknown name is reported and null.
void* RuntimeLookupPluginEntrypoint(stringStorage* name);
// A new zeroed table of count pointers for compiled code; null for 0.
void** RuntimeAllocatePluginEntrypointsTable(int32_t count);
}
