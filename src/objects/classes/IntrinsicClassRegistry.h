// The registries of the runtime's built-in classes and modules, and the
// lookup of run-time classes by name.
#pragma once
#include "objects/core/RuntimeObject.h"
#include "objects/classes/ObjectDefinition.h"
#include "support/strings/StringMap.h"

#include <vector>

struct ClassSpec;

void RegisterIntrinsicClass(ObjectDefinition* definition);
// Registers a described class by name. Classes were built at registration,
// in registration order, and a type that names a class found only the
// classes registered before the one being registered (later ones were
// Object there). With the record of that (BuiltClassRegistration, made when
// the program is built) a class is built when first looked up instead (by
// name, or through a type that names it), and its types resolve as they
// did at registration; without it, or for a class whose building does
// further work, it is built at once. The entry points a class adds when
// built are added at its registration.
void RegisterIntrinsicClassSpec(const ClassSpec& spec);

// For each class registered by description, in registration order: the
// registrations its types could see when it was built (counted from the
// first such registration), or -1 where it was built before its
// registration. Made by the build from a start-up that builds every class
// at registration (tools/entrypoints).
struct BuiltClassRegistration {
  int32_t count;
  const int32_t* visibleBefore;
};
void UseBuiltClassRegistration(const BuiltClassRegistration* record);
// The record of this process's registrations so far, for the build.
std::vector<int32_t> ClassRegistrationRecord();

void RegisterIntrinsicModule(ObjectDefinition* definition);
// The class definition registered under the name (built now if it was not
// yet), or null.
ObjectDefinition* FindIntrinsicClass(const string& name);
// The class a type names: FindIntrinsicClass, but while a registered class
// is being built, only the classes registered before it.
ObjectDefinition* FindIntrinsicClassForType(const string& name);
// While alive, types resolve as at the registration of the class of the
// description being built (BuildDefinition makes one); a class that was
// never registered resolves as the class whose building builds it.
class ClassRegistrationScope {
 public:
  explicit ClassRegistrationScope(const ClassSpec& spec);
  ~ClassRegistrationScope();
  ClassRegistrationScope(const ClassRegistrationScope&) = delete;
  ClassRegistrationScope& operator=(const ClassRegistrationScope&) = delete;

 private:
  int32_t saved_;
  bool counted_;
};
// The module map (null before the first registration).
StringMap<ObjectDefinition*>* IntrinsicModuleMap();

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
