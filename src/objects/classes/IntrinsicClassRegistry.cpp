#include "objects/classes/IntrinsicClassRegistry.h"

#include "objects/core/EntryPointHooks.h"
#include "objects/classes/DefinitionConverter.h"
#include "objects/classes/MemberDeclarations.h"
#include <stdint.h>
#include <string.h>

#include <unordered_map>

#include "objects/classes/ClassSpec.h"
#include "support/report/FailureReport.h"

namespace {

// A registered class: its description until built, its definition once
// built, and its place in the order of registration.
struct ClassEntry {
  const ClassSpec* spec;
  ObjectDefinition* definition;
  int32_t order;
  // Types of the class see the registrations before this one; unknown
  // (kUnknown) until set from the record or by building.
  int32_t visibleBefore;
};
constexpr int32_t kUnknown = -1;
StringMap<ClassEntry*>* gClassEntries;  // every registered class, built or not
int32_t gNextOrder;
// Types being resolved see the classes registered before this place.
int32_t gVisibleBefore = INT32_MAX;
int32_t gBuilding;  // definitions being built, one inside another

// The registrations by description, in order, from the place of the first.
std::vector<ClassEntry*>& SpecEntries() {
  static auto* entries = new std::vector<ClassEntry*>();
  return *entries;
}
const BuiltClassRegistration* gRecord;
// Described classes built before their registration, inside the building
// of a registered class: what their types could see.
std::unordered_map<const ClassSpec*, int32_t>& BuiltBeforeRegistration() {
  static auto* built = new std::unordered_map<const ClassSpec*, int32_t>();
  return *built;
}

StringMap<ObjectDefinition*>* gIntrinsicClassMap;
StringMap<ObjectDefinition*>* gIntrinsicModuleMap;
PluginClassFinder gPluginClassFinder;

StringMap<RuntimeClass*>& ClassByNameCache() {
  static StringMap<RuntimeClass*> cache(256);
  return cache;
}

void AddRoutine(const char* linkName, void* routine) {
  if (linkName && routine) AddEntryPoint(linkName, routine);
}

// Compiled code and plug-ins bind to built-in members by link name.
void RegisterRoutines(ObjectDefinition* d) {
  for (ObjectMethod* m = d->methods; m; m = m->Next()) {
    AddRoutine(m->row.linkName, m->row.routine);
    AddRoutine(m->row.setterLinkName, m->row.setter);
  }
  for (InstanceVariable* p = d->properties; p; p = p->Next()) {
    AddRoutine(p->getterName, p->getter);
    AddRoutine(p->setterName, p->setter);
  }
  AddRoutine(d->initializer.linkName, d->initializer.toc);
  AddRoutine(d->finalizer.linkName, d->finalizer.toc);
}

ClassEntry* EntryNamed(const string& name) {
  ClassEntry* entry = nullptr;
  if (gClassEntries) gClassEntries->GetEntry(name, &entry);
  return entry;
}

ClassEntry* AddEntry(const string& name, const ClassSpec* spec, ObjectDefinition* definition) {
  if (!gClassEntries) gClassEntries = new StringMap<ClassEntry*>(256);
  // Entries live as long as the process, as the definitions do.
  ClassEntry* entry = new ClassEntry{spec, definition, gNextOrder++, kUnknown};
  gClassEntries->AddEntry(name, entry);
  return entry;
}

void AddBuilt(ObjectDefinition* d, bool described) {
  if (!gIntrinsicClassMap) gIntrinsicClassMap = new StringMap<ObjectDefinition*>(256);
  gIntrinsicClassMap->AddEntry(d->className, d);
  // A described class's routines are rows of the static entry-point table
  // already: the table is assembled from the same descriptions (and the
  // class library's tests hold every routine to its row).
  if (!described) RegisterRoutines(d);
}

// The entry's definition, built on the first call. Building may look the
// class up again (a type of its own members names it): that finds the
// definition under construction.
ObjectDefinition* Built(ClassEntry* entry) {
  if (entry->definition) return entry->definition;
  ObjectDefinition* d = entry->spec->definition();
  if (!d) {
    QNReportAssertion(__FILE__, __LINE__, "defn");
    return nullptr;
  }
  if (!entry->definition) {
    entry->definition = d;
    AddBuilt(d, true);
  }
  return d;
}

}  // namespace

ClassRegistrationScope::ClassRegistrationScope(const ClassSpec& spec)
    : saved_(gVisibleBefore), counted_(true) {
  ClassEntry* entry = gClassEntries ? EntryNamed(string(spec.name)) : nullptr;
  if (entry && entry->spec == &spec) {
    // Built at its registration, or inside the building of an earlier one.
    if (entry->visibleBefore == kUnknown) entry->visibleBefore = gBuilding ? gVisibleBefore : entry->order;
    gVisibleBefore = entry->visibleBefore;
  } else if (gBuilding && gVisibleBefore != INT32_MAX) {
    BuiltBeforeRegistration()[&spec] = gVisibleBefore;
  }
  ++gBuilding;
}

ClassRegistrationScope::~ClassRegistrationScope() {
  gVisibleBefore = saved_;
  --gBuilding;
}

void UseBuiltClassRegistration(const BuiltClassRegistration* record) { gRecord = record; }

std::vector<int32_t> ClassRegistrationRecord() {
  std::vector<int32_t> record;
  const std::vector<ClassEntry*>& entries = SpecEntries();
  int32_t first = entries.empty() ? 0 : entries.front()->order;
  for (ClassEntry* e : entries)
    record.push_back(e->visibleBefore == kUnknown || e->visibleBefore == INT32_MAX
                         ? -1
                         : e->visibleBefore - first);
  return record;
}

StringMap<ObjectDefinition*>* IntrinsicModuleMap() { return gIntrinsicModuleMap; }

void RegisterIntrinsicClass(ObjectDefinition* d) {
  if (!d) {
    QNReportAssertion(__FILE__, __LINE__, "defn");
    return;
  }
  AddEntry(d->className, nullptr, d);
  AddBuilt(d, false);
}

void RegisterIntrinsicClassSpec(const ClassSpec& spec) {
  ClassEntry* entry = AddEntry(string(spec.name), &spec, nullptr);
  std::vector<ClassEntry*>& entries = SpecEntries();
  size_t index = entries.size();
  entries.push_back(entry);
  int32_t recorded = gRecord && index < (size_t)gRecord->count ? gRecord->visibleBefore[index] : -1;
  // The entry points a class adds when built are there from start-up on
  // (building adds them again, to no effect); a class whose building does
  // more is built now.
  for (const Routine& r : spec.buildEntryPoints) AddEntryPoint(r.Name(), r.Code());
  if (recorded >= 0) {
    entry->visibleBefore = entries.front()->order + recorded;
  } else {
    auto before = BuiltBeforeRegistration().find(&spec);
    if (before != BuiltBeforeRegistration().end()) entry->visibleBefore = before->second;
  }
  if (recorded < 0 || spec.atBuild) Built(entry);
}

void RegisterIntrinsicModule(ObjectDefinition* d) {
  if (!d) {
    QNReportAssertion(__FILE__, __LINE__, "defn");
    return;
  }
  if (!gIntrinsicModuleMap) gIntrinsicModuleMap = new StringMap<ObjectDefinition*>(256);
  if (d->objectSize != 0) QNReportAssertion(__FILE__, __LINE__, "0 == defn->objectSize");
  if (d->super) QNReportAssertion(__FILE__, __LINE__, "NULL == defn->super");
  if (d->initializer.toc) QNReportAssertion(__FILE__, __LINE__, "NULL == defn->initializer.toc");
  if (d->finalizer.toc) QNReportAssertion(__FILE__, __LINE__, "NULL == defn->finalizer.toc");
  if (d->hooks) QNReportAssertion(__FILE__, __LINE__, "NULL == defn->hooks");
  if (d->hookInstances) QNReportAssertion(__FILE__, __LINE__, "NULL == defn->hookInstances");
  if (d->menuHandlers) QNReportAssertion(__FILE__, __LINE__, "NULL == defn->menuHandlers");
  if (d->interfaces) QNReportAssertion(__FILE__, __LINE__, "NULL == defn->interfaces");
  if (gIntrinsicModuleMap->HasEntry(d->className))
    QNReportAssertion(__FILE__, __LINE__,
                      "not gIntrinsicModuleMap->HasEntry( defn->className )");
  gIntrinsicModuleMap->AddEntry(d->className, d);
  RegisterRoutines(d);
}

ObjectDefinition* FindIntrinsicClass(const string& name) {
  ClassEntry* entry = EntryNamed(name);
  return entry ? Built(entry) : nullptr;
}

ObjectDefinition* FindIntrinsicClassForType(const string& name) {
  ClassEntry* entry = EntryNamed(name);
  return entry && entry->order < gVisibleBefore ? Built(entry) : nullptr;
}

void SetPluginClassFinder(PluginClassFinder finder) { gPluginClassFinder = finder; }

extern "C" RuntimeClass* RuntimeLookupClass(stringStorage* nameRecord) {
  string name(nameRecord);
  RuntimeClass* c = nullptr;
  if (ClassByNameCache().GetEntry(name, &c)) return c;
  ObjectDefinition* d = FindIntrinsicClass(name);
  if (!d && gPluginClassFinder) d = gPluginClassFinder(name);
  // Unknown names are not cached: a plug-in may still bring the class.
  if (!d) return nullptr;
  c = DefinitionRuntimeClass(d);
  if (c) ClassByNameCache().AddEntry(name, c);
  return c;
}

void* FindInterfaceMethod(RuntimeObject* object, ObjectDefinition* interfaceDefinition,
                          const string& methodName) {
  if (!object || !object->runtimeClass || !interfaceDefinition) return nullptr;
  RuntimeClass* iface = DefinitionRuntimeClass(interfaceDefinition);
  if (!iface) return nullptr;
  RuntimeClass* c = object->runtimeClass;
  const InterfaceRow* row = nullptr;
  for (int32_t i = 0; i < c->interfaceCount; i++)
    if (c->interfaces[i].interfaceClass == iface) row = &c->interfaces[i];
  if (!row || !row->methodTable) return nullptr;
  for (int32_t i = 0; i < row->methodCount; i++) {
    // "Interface.Method%..." names the method by what lies between the
    // first "." and the first "%" after it.
    string text(row->methodTable[i].text);
    const char* s = text.CString();
    const char* dot = strchr(s, '.');
    const char* start = dot ? dot + 1 : s;
    const char* end = strchr(start, '%');
    string bare(start, end ? (int32_t)(end - start) : (int32_t)strlen(start), text.Encoding());
    if (bare.Compare(methodName) == 0) return row->methodTable[i].routine;
  }
  return nullptr;
}
