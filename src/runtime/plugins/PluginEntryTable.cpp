/*
 * Maps composite member names to plug-in functions and answers lookups by name. The first lookup
 * runs BuildTable, which walks the registries and passes each record's rows to a
 * PluginEntryTableBuilder; its Add methods form the keys and store the functions. The finished
 * table stays in gPluginEntryTable and is not rebuilt, so whatever registers after the first
 * lookup is not found through it.
 */
#include "runtime/plugins/PluginEntryTable.h"

#include <stdlib.h>
#include <string.h>

#include "runtime/linking/RelocEntry.h"
#include "runtime/plugins/PluginClasses.h"
#include "runtime/plugins/PluginControls.h"
#include "support/report/FailureReport.h"

namespace {

StringMap<void*>* gPluginEntryTable = nullptr;

// QUILnoImplementation is a placeholder that counts as no function, just like null.
bool HasFunction(const void* f) { return f && f != (const void*)QUILnoImplementation; }

// Class extensions pass withLifetime as false: they contribute properties and methods, but no
// event instances, constructor or destructor keys.
void AddClass(PluginEntryTableBuilder* builder, const QUILclassDefinition* record,
              bool withLifetime) {
  string owner(record->name);
  builder->AddProperties(owner, record->properties, record->propertyCount);
  builder->AddMethods(owner, record->methods, record->methodCount, record->version);
  if (!withLifetime) return;
  builder->AddEventInstances(owner, record->eventInstances, record->eventInstanceCount);
  if (record->constructor)
    builder->Add(owner + string(".__init"), (void*)record->constructor, false);
  if (record->destructor)
    builder->Add(owner + string(".__exit"), (void*)record->destructor, false);
}

StringMap<void*>* BuildTable() {
  StringMap<void*>* table = new StringMap<void*>(256);
  PluginEntryTableBuilder builder(table);
  // An interface's methods are implemented by the classes that take it
  // on; its own rows hold no function to call.
  PluginClasses().ForEachNewestFirst([&](LoadedClass* c) {
    if (!c->definition->isInterface) AddClass(&builder, c->record, true);
  });
  PluginControlsAddEntries(&builder);
  // Each global method holds a single row, passed here as a table of one. The empty owner makes
  // the key the bare declaration, without a leading dot.
  PluginGlobalMethods().ForEachNewestFirst(
      [&](PluginGlobalMethod* m) { builder.AddMethods(string(), &m->row, 1, 7); });
  PluginClassExtensions().ForEachNewestFirst(
      [&](PluginClassExtension* e) { AddClass(&builder, e->record, false); });
  PluginModules().ForEachNewestFirst([&](LoadedModule* m) {
    builder.AddMethods(string(m->record->name), m->record->methods, m->record->methodCount,
                       m->record->version);
  });
  return table;
}

}  // namespace

void PluginEntryTableBuilder::Add(const string& key, void* function, bool alsoEntryPoint) {
  string utf8 = key.GetUTF8String();
  mTable->AddEntry(utf8, function);
  // The entry-point table keeps the name's pointer for good.
  if (alsoEntryPoint) AddRelocEntry(strdup(utf8.CString()), function);
}

void PluginEntryTableBuilder::AddProperties(const string& owner, const QUILproperty* rows,
                                            int32_t count) {
  for (int32_t i = 0; i < count && rows; i++) {
    const QUILproperty& p = rows[i];
    if (!p.name) continue;
    string prefix = owner + string(".") + string(p.name);
    // An automatic accessor is no plug-in function to call, so it gets no key. A property with a
    // real getter and an automatic setter adds only its ".Get" key.
    if (p.getter && p.getter != QUILautomaticAccessor)
      Add(prefix + string(".Get"), p.getter, true);
    if (p.setter && p.setter != QUILautomaticAccessor)
      Add(prefix + string(".Set"), p.setter, true);
  }
}

void PluginEntryTableBuilder::AddMethods(const string& owner, QUILmethodDefinition* rows,
                                         int32_t count, int32_t version) {
  for (int32_t i = 0; i < count && rows; i++) {
    // Rows are reached through QUILmethodRow with the record's version, not by plain indexing, so
    // the caller must pass the version that belongs to these rows.
    const QUILmethodDefinition* m = QUILmethodRow(rows, version, i);
    if (!m->declaration) continue;
    // The key holds the whole declaration as registered, parameters included, so methods that
    // share a name but differ in parameters get separate keys.
    string key = owner.IsEmpty() ? string(m->declaration)
                                 : owner + string(".") + string(m->declaration);
    // A placeholder here is reported and left out, but the loop goes on: the row's setter and the
    // later rows are still added.
    if (m->function == QUILnoImplementation) {
      QNReportAssertion(__FILE__, __LINE__,
                        "method->function != (QUILproc) QUILnoImplementation", key.CString());
    } else if (m->function) {
      Add(key, (void*)m->function, false);
    }
    if (HasFunction((const void*)m->setter)) Add(key + string(".Set"), (void*)m->setter, false);
  }
}

void PluginEntryTableBuilder::AddEventInstances(const string& owner,
                                                const QUILeventInstance* rows, int32_t count) {
  // An event instance needs both a name and a handler to get a key.
  for (int32_t i = 0; i < count && rows; i++)
    if (rows[i].name && rows[i].handler)
      Add(owner + string(".Events.") + string(rows[i].name), (void*)rows[i].handler, true);
}

StringMap<void*>* PluginEntryTable() {
  if (!gPluginEntryTable) gPluginEntryTable = BuildTable();
  return gPluginEntryTable;
}

extern "C" void* RuntimeLookupPluginEntrypoint(stringStorage* name) {
  string entrypointName(name);
  if (entrypointName.CompareWithCase("_") == 0) return nullptr;
  void* out = nullptr;
  if (!PluginEntryTable()->GetEntry(entrypointName, &out)) {
    string message = string("can't find plugin method ") + entrypointName;
    QNReportAssertion(__FILE__, __LINE__, "pluginEntryTable.GetEntry( entrypointName, out )",
                      message.CString());
    return nullptr;
  }
  return out;
}

// The caller owns the table, which comes from calloc and so must be released with free. A negative
// count gives null as well, as does a failed allocation.
extern "C" void** RuntimeAllocatePluginEntrypointsTable(int32_t count) {
  if (count <= 0) return nullptr;
  return (void**)calloc(count, sizeof(void*));
}
