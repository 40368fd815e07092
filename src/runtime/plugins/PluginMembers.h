// Builders that turn a plug-in's property, method and event rows into the
// members of a class definition. Every member made here remembers the
// plug-in, the class name and the row it came from, for the plug-in
// interface's own lookups.
#pragma once
#include <stdint.h>

#include "objects/classes/ObjectDefinition.h"
#include "runtime/plugins/PluginLoader.h"
#include "runtime/plugins/QUILRecords.h"

class PluginInstanceVariable : public InstanceVariable {
 public:
  LoadedPlugin* plugin = nullptr;
  string ownerName;
  QUILproperty* source = nullptr;
};

class PluginObjectMethod : public ObjectMethod {
 public:
  // The row's name, parameters and result type were made from the
  // declaration text; they go with the member.
  ~PluginObjectMethod() override;
  LoadedPlugin* plugin = nullptr;
  string ownerName;
  QUILmethodDefinition* source = nullptr;
};

// The setters a control uses for automatic properties that redraw it (row
// flag 0x1); plug-in classes have none.
struct PluginRedrawSetters {
  void* intSetter;
  void* boolSetter;
  void* stringSetter;
  void* objSetter;
};

// base is where the plug-in data starts in an instance; automatic
// accessors read the field at base + param. A property whose type names
// nothing known is left out.
void PluginAddProperties(ObjectDefinition* d, QUILproperty* rows, int32_t count, int32_t base,
                         const PluginRedrawSetters* redraw);
// Rows are 16 bytes from version 7 on, 12 before. A row whose declaration
// does not parse is left out.
void PluginAddMethods(ObjectDefinition* d, QUILmethodDefinition* rows, int32_t count,
                      int32_t version);
// One method member, or null when its declaration does not parse.
PluginObjectMethod* PluginMakeMethod(const ObjectDefinition* d, QUILmethodDefinition* row);
// Events are numbered on from the last one the definition (or its supers)
// has; a name the definition already declares is reported and still added.
// Each row gets the address of its event record.
void PluginAddEvents(ObjectDefinition* d, QUILevent* rows, int32_t count);
void PluginAddEventInstances(ObjectDefinition* d, QUILeventInstance* rows, int32_t count);
// Each comma-separated name that names an interface class is added.
void PluginAddInterfaces(ObjectDefinition* d, const char* names);
