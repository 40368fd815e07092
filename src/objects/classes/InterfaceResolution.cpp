// Finding, for every interface a class implements, the class's routine for
// each of the interface's methods.
#include "objects/classes/ObjectDefinition.h"
#include "support/report/FailureReport.h"

namespace {

// Pass stamp; starts above the stamp of a fresh definition so that the first
// resolution of any definition is done.
uint32_t gGeneration = 1;

// The walk starts at the class itself, so an override is found before the inherited method it
// replaces. Only names are compared, not parameters or results.
const ObjectMethod* FindImplementation(const ObjectDefinition* d, const string& name) {
  for (const ObjectDefinition* s = d; s; s = s->super)
    for (ObjectMethod* m = s->methods; m; m = m->Next())
      if (m->name.Compare(name) == 0) return m;
  return nullptr;
}

}  // namespace

bool DefinitionResolveInterfaces(ObjectDefinition* d) {
  // A definition is reached both from the definition list and from its subclasses; the stamp lets
  // the work be done once per pass.
  if (!d || d->isInterface || d->generation == gGeneration) return true;
  d->generation = gGeneration;
  bool ok = true;
  for (ObjectInterfaceItem* item = d->interfaces; item; item = item->Next()) {
    delete[] item->functions;
    item->functions = nullptr;
    item->functionCount = 0;
    ObjectDefinition* iface = item->interfaceDefinition;
    int32_t methods = 0;
    for (ObjectMethod* m = iface ? iface->methods : nullptr; m; m = m->Next()) methods++;
    // Entry 0 stays null and the methods start at 1, matching the numbers ResolveAllInterfaces
    // gives them. An interface with two methods gets three entries, with routines in 1 and 2.
    item->functionCount = 1 + methods;
    item->functions = new void*[item->functionCount]();
    int32_t slot = 1;
    for (ObjectMethod* m = iface ? iface->methods : nullptr; m; m = m->Next(), slot++) {
      const ObjectMethod* impl = FindImplementation(d, m->name);
      if (!impl) {
        RuntimeReportFailure(kFailureDialog, kErrorInvalidClassDefinition, __FILE__, __LINE__,
                             nullptr, nullptr);
        ok = false;
        // The slot still advances, so a missing method leaves a null entry without shifting the
        // later ones, and further missing methods are reported too.
        continue;
      }
      item->functions[slot] = impl->row.routine;
    }
  }
  if (!d->staticRows && d->super && d->super->generation != gGeneration)
    ok = DefinitionResolveInterfaces(d->super) && ok;
  return ok;
}

bool ResolveAllInterfaces() {
  for (ObjectDefinition* d = DefinitionListHead(); d; d = d->nextDefinition) {
    // Numbers restart at 1 for each interface and follow list order, the same order in which the
    // function tables are filled.
    int32_t number = 1;
    for (ObjectMethod* m = d->methods; m; m = m->Next()) {
      if (d->isInterface) {
        m->interfaceMethodNumber = number++;
        m->userFlags |= kUserSystemPropertyVirtual;
      } else {
        m->interfaceMethodNumber = 0;
        m->userFlags &= ~kUserSystemPropertyVirtual;
      }
    }
  }
  // Raising the generation makes every earlier stamp stale; without it, definitions resolved in a
  // previous pass would be skipped below.
  gGeneration++;
  for (ObjectDefinition* d = DefinitionListHead(); d; d = d->nextDefinition) {
    if (!DefinitionResolveInterfaces(d)) {
      QNReportAssertion(__FILE__, __LINE__, "0");
      return false;
    }
  }
  return true;
}
