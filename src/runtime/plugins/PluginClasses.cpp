/*
 * Takes in the classes, class extensions and interfaces that a plug-in registers while it is the
 * current one, and finds classes by name. A new class gets a definition and an unlinked entry in
 * the registry and the name map; its super class, size and members wait for LinkPluginClasses,
 * since the super class may be registered later. Extensions add their members at once, to a class
 * that can already be found. Interfaces take the same path as classes, with a class record built
 * here.
 */
#include "runtime/plugins/PluginClasses.h"

#include "objects/classes/IntrinsicClassRegistry.h"
#include "runtime/plugins/PluginControls.h"
#include "runtime/plugins/PluginMembers.h"

namespace {

// Classes need interface version 3, interfaces 4.
constexpr int32_t kClassVersion = 3;
constexpr int32_t kInterfaceVersion = 4;
// The base of automatic accessors of members a plug-in adds to a class
// that exists already: such members have no plug-in data of their own.
constexpr int32_t kExtensionDataBase = 24;

bool CurrentVersionAtLeast(int32_t version) {
  LoadedPlugin* plugin = CurrentPlugin();
  return plugin && plugin->version >= version;
}

const char* const kOldClassNames[][2] = {
    {"DatabaseCursor", "RecordSet"},
    {"DatabaseCursorField", "DatabaseField"},
    {"ExcelApplication", "OldExcelApplication"},
    {"PowerPointApplication", "OldPowerPointApplication"},
    {"WordApplication", "OldWordApplication"},
};

// A single step, not a chain: "DatabaseCursorField" gives "DatabaseField", which is not looked up
// again. Other names come back unchanged.
string CurrentClassName(const string& name) {
  for (const auto& pair : kOldClassNames)
    if (name.Compare(string(pair[0])) == 0) return string(pair[1]);
  return name;
}

// Registers the class; the new record, or null when refused.
LoadedClass* RegisterClass(QUILclassDefinition* record) {
  if (!record || !record->name || !CurrentVersionAtLeast(kClassVersion)) return nullptr;
  string name(record->name);
  // PluginFindClass covers built-in classes, plug-in classes and controls, so the first holder of
  // a name keeps it and a later class is dropped without a report.
  if (name.IsEmpty() || PluginFindClass(name)) return nullptr;
  ObjectDefinition* d = new ObjectDefinition();
  d->className = name;
  d->staticRows = 1;
  d->flag1 = 1;
  d->initializer.toc = (void*)record->constructor;
  d->finalizer.toc = (void*)record->destructor;
  LoadedClass* loaded = PluginClasses().Emplace(d, CurrentPlugin(), record, kClassUnlinked);
  PluginClassMap().AddEntry(name, loaded);
  return loaded;
}

}  // namespace

Registry<LoadedClass>& PluginClasses() {
  static Registry<LoadedClass>* registry = new Registry<LoadedClass>;
  return *registry;
}

Registry<PluginClassExtension>& PluginClassExtensions() {
  static Registry<PluginClassExtension>* registry = new Registry<PluginClassExtension>;
  return *registry;
}

StringMap<LoadedClass*>& PluginClassMap() {
  static StringMap<LoadedClass*>* map = new StringMap<LoadedClass*>(256);
  return *map;
}

LoadedClass* FindLoadedClass(const string& name) {
  LoadedClass* loaded = nullptr;
  return PluginClassMap().GetEntry(name, &loaded) ? loaded : nullptr;
}

ObjectDefinition* PluginFindClass(const string& written) {
  if (written.IsEmpty()) return nullptr;
  string name = CurrentClassName(written);
  if (ObjectDefinition* d = FindIntrinsicClass(name)) return d;
  if (LoadedClass* loaded = FindLoadedClass(name)) return loaded->definition;
  LoadedControl* control = FindLoadedControl(name);
  return control ? control->definition : nullptr;
}

extern "C" void PluginRegisterClass(QUILclassDefinition* record) { RegisterClass(record); }

extern "C" void PluginRegisterClassExtension(QUILclassDefinition* record) {
  if (!record) return;
  static const char kRenamedSystemClass[] = "_SystemClass";
  // The new name goes into the record itself, so later readers of the kept record see it too. The
  // record stores only the pointer, hence the static array.
  if (record->name && string(record->name).Compare(string("SystemClass")) == 0)
    record->name = kRenamedSystemClass;
  if (!CurrentVersionAtLeast(kClassVersion)) return;
  if (ObjectDefinition* d = PluginFindClass(string(record->name))) {
    PluginAddProperties(d, record->properties, record->propertyCount, kExtensionDataBase,
                        nullptr);
    PluginAddMethods(d, record->methods, record->methodCount, record->version);
    PluginAddEvents(d, record->events, record->eventCount);
  }
  PluginClassExtensions().Emplace(CurrentPlugin(), record);
}

extern "C" void PluginRegisterInterface(QUILinterfaceDefinition* record) {
  if (!record || !CurrentVersionAtLeast(kInterfaceVersion)) return;
  // The interface is a class without data whose methods are its own.
  QUILclassDefinition* asClass = new QUILclassDefinition();
  // LinkClass later reads this record and writes its dataOffset, so it must outlive this call.
  // Fields not set here stay zero: without superName and dataSize the interface links with
  // dataOffset 24 and objectSize 24.
  asClass->version = record->version;
  asClass->name = record->name;
  asClass->methods = record->methods;
  asClass->methodCount = record->methodCount;
  if (LoadedClass* loaded = RegisterClass(asClass)) {
    loaded->definition->isInterface = 1;
    loaded->definition->flag1 = 0;
  }
}
