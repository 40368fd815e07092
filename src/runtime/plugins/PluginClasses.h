// The registries of what plug-ins add to the class library: classes, class
// extensions, interfaces, modules and global methods, and the lookup of a
// class by name across built-in classes, plug-in classes and plug-in
// controls.
#pragma once
#include <stdint.h>

#include "objects/ObjectDefinition.h"
#include "runtime/plugins/PluginLoader.h"
#include "runtime/plugins/QUILRecords.h"
#include "support/StringMap.h"

// Registries are never freed; each list is newest first.
struct LoadedClass {
  LoadedClass* next;
  ObjectDefinition* definition;
  LoadedPlugin* plugin;
  QUILclassDefinition* record;
  int32_t linkState;  // kClassUnlinked, kClassLinking, kClassLinked
};
enum { kClassUnlinked = 0, kClassLinking = 1, kClassLinked = 2 };

struct PluginClassExtension {
  PluginClassExtension* next;
  LoadedPlugin* plugin;
  QUILclassDefinition* record;
};

struct LoadedModule {
  LoadedModule* next;
  ObjectDefinition* definition;
  LoadedPlugin* plugin;
  QUILmoduleDefinition* record;
};

struct PluginGlobalMethod {
  PluginGlobalMethod* next;
  LoadedPlugin* plugin;
  QUILmethodDefinition row;  // a copy; version 1 rows are rebuilt into it
};

LoadedClass* PluginClassList();
PluginClassExtension* PluginClassExtensionList();
LoadedModule* PluginModuleList();
PluginGlobalMethod* PluginGlobalMethodList();
StringMap<LoadedClass*>& PluginClassMap();
StringMap<LoadedModule*>& PluginModuleMap();

// The class (or interface) of that name: built-in classes, then plug-in
// classes, then plug-in controls; a few old names are read as their new
// ones ("DatabaseCursor" is "RecordSet"). Null when none has it.
ObjectDefinition* PluginFindClass(const string& name);
// The plug-in class alone (no old names, no built-in classes).
LoadedClass* FindLoadedClass(const string& name);

// Plug-in controls join the class lookup through this finder.
typedef ObjectDefinition* (*PluginControlFinder)(const string& name);
void SetPluginControlFinder(PluginControlFinder finder);

// Links every plug-in class registered after stop (all of them for null) to
// its super class, sizes it and adds its members. A super class chain that
// runs in a circle is reported; the class that closes it gets no super.
void LinkPluginClasses(LoadedClass* stop);

extern "C" {
void PluginRegisterClass(QUILclassDefinition* record);
void PluginRegisterClassExtension(QUILclassDefinition* record);
void PluginRegisterInterface(QUILinterfaceDefinition* record);
void PluginRegisterModule(QUILmoduleDefinition* record);
void PluginRegisterMethod(QUILmethodDefinition* record);
}
