// The registries of the runtime's built-in classes and modules, and the
// lookup of run-time classes by name.
#pragma once
#include "objects/core/RuntimeObject.h"
#include "objects/classes/ObjectDefinition.h"
#include "support/strings/StringMap.h"

void RegisterIntrinsicClass(ObjectDefinition* definition);
void RegisterIntrinsicModule(ObjectDefinition* definition);
// The class definition registered under the name, or null.
ObjectDefinition* FindIntrinsicClass(const string& name);
// The maps themselves (null before the first registration).
StringMap<ObjectDefinition*>* IntrinsicClassMap();
StringMap<ObjectDefinition*>* IntrinsicModuleMap();
void ReleaseIntrinsicClassMap();
void ReleaseIntrinsicModuleMap();

// Where plug-in classes are found when no built-in class has the name: the
// plug-in host installs a finder that looks through its plug-in classes and
// then its plug-in controls.
typedef ObjectDefinition* (*PluginClassFinder)(const string& name);
void SetPluginClassFinder(PluginClassFinder finder);

// The routine that implements the named method of an interface in the
// object's class, or null.
void* FindInterfaceMethod(RuntimeObject* object, ObjectDefinition* interfaceDefinition,
                          const string& methodName);

extern "C" RuntimeClass* RuntimeLookupClass(stringStorage* name);
