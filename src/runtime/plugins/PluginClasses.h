// The registries of what plug-ins add to the class library: classes, class
// extensions, interfaces, modules and global methods, and the lookup of a
// class by name across built-in classes, plug-in classes and plug-in
// controls.
#pragma once
#include <stdint.h>

#include "objects/classes/ObjectDefinition.h"
#include "runtime/plugins/PluginLoader.h"
#include "runtime/plugins/QUILRecords.h"
#include "support/containers/Registry.h"
#include "support/strings/StringMap.h"

// Registries are never freed (support/containers/Registry.h).
struct LoadedClass {
  ObjectDefinition* definition;
  LoadedPlugin* plugin;
  QUILclassDefinition* record;
  int32_t linkState;  // kClassUnlinked, kClassLinking, kClassLinked
};
enum { kClassUnlinked = 0, kClassLinking = 1, kClassLinked = 2 };

struct PluginClassExtension {
  LoadedPlugin* plugin;
  QUILclassDefinition* record;
};

struct LoadedModule {
  ObjectDefinition* definition;
  LoadedPlugin* plugin;
  QUILmoduleDefinition* record;
};

struct PluginGlobalMethod {
  LoadedPlugin* plugin;
  QUILmethodDefinition row;  // a copy; version 1 rows are rebuilt into it
};

Registry<LoadedClass>& PluginClasses();
Registry<PluginClassExtension>& PluginClassExtensions();
Registry<LoadedModule>& PluginModules();
Registry<PluginGlobalMethod>& PluginGlobalMethods();
StringMap<LoadedClass*>& PluginClassMap();
StringMap<LoadedModule*>& PluginModuleMap();

// The class (or interface) of that name: built-in classes, then plug-in
// classes, then plug-in controls; a few old names are read as their new
// ones ("DatabaseCursor" is "RecordSet"). Null when none has it.
ObjectDefinition* PluginFindClass(const string& name);
// The plug-in class alone (no old names, no built-in classes).
LoadedClass* FindLoadedClass(const string& name);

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
