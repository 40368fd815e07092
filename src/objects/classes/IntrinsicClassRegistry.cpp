#include "objects/classes/IntrinsicClassRegistry.h"

#include "objects/core/EntryPointHooks.h"
#include "objects/classes/DefinitionConverter.h"
#include "objects/classes/MemberDeclarations.h"
#include <string.h>

#include "support/report/FailureReport.h"

namespace {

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

}  // namespace

StringMap<ObjectDefinition*>* IntrinsicClassMap() { return gIntrinsicClassMap; }
StringMap<ObjectDefinition*>* IntrinsicModuleMap() { return gIntrinsicModuleMap; }

void RegisterIntrinsicClass(ObjectDefinition* d) {
  if (!d) {
    QNReportAssertion(__FILE__, __LINE__, "defn");
    return;
  }
  if (!gIntrinsicClassMap) gIntrinsicClassMap = new StringMap<ObjectDefinition*>(256);
  gIntrinsicClassMap->AddEntry(d->className, d);
  RegisterRoutines(d);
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
  ObjectDefinition* d = nullptr;
  if (gIntrinsicClassMap && gIntrinsicClassMap->GetEntry(name, &d)) return d;
  return nullptr;
}

void ReleaseIntrinsicClassMap() {
  delete gIntrinsicClassMap;
  gIntrinsicClassMap = nullptr;
}

void ReleaseIntrinsicModuleMap() {
  delete gIntrinsicModuleMap;
  gIntrinsicModuleMap = nullptr;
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
