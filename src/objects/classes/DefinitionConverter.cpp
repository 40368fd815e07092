/*
 * Turns an ObjectDefinition into the RuntimeClass that objects are created from.
 * DefinitionRuntimeClass looks in a cache keyed by definition, then for a registered class of the
 * same name, and only then converts. Conversion gets the super's class first, so it recurses up
 * the super chain, then counts entries, allocates the class with those counts and fills its
 * tables. Each table holds the inherited entries first, so counting and filling must start at the
 * base's counts and walk the lists in the same order.
 */
#include "objects/classes/DefinitionConverter.h"

#include "objects/classes/MemberDeclarations.h"
#include "support/report/FailureReport.h"
#include "support/containers/IntMap.h"

namespace {

// A function-local static is constructed on first use, so a request made during static
// initialization still finds a usable cache.
IntMap<RuntimeClass*>& ClassCache() {
  static IntMap<RuntimeClass*> cache;
  return cache;
}

// The row layouts asserted in DefinitionRows.h require four-byte pointers, so the cast keeps the
// whole address and distinct definitions get distinct keys.
int32_t CacheKey(const ObjectDefinition* d) { return (int32_t)(intptr_t)d; }

RuntimeClass* FindClassNamed(const string& name) {
  for (RuntimeClass* c = RuntimeClassListHead(); c; c = c->nextClass)
    if (c->className && string(c->className).Compare(name) == 0) return c;
  return nullptr;
}

// The property table text: name "%" type code "%".
string PropertyText(const InstanceVariable* p) {
  return p->name + string("%") + TypeCode(p->type) + string("%");
}

struct Counts {
  int32_t interfaces, events, members, properties;
};

// Returns table sizes that include the base's entries, and numbers the definition's own events on
// the way. With 2 inherited events and 3 hooks, the hooks get numbers 2, 3 and 4 and the total is
// 5. FillEvents relies on these numbers.
Counts CountEntries(ObjectDefinition* d, RuntimeClass* base) {
  Counts n = {base ? base->interfaceCount : 0, base ? base->eventCount : 0,
              base ? base->memberCount : 0, base ? base->propertyCount : 0};
  for (ObjectInterfaceItem* i = d->interfaces; i; i = i->Next()) n.interfaces++;
  for (ObjectHook* h = d->hooks; h; h = h->Next()) h->eventNumber = n.events++;
  for (ObjectMethod* m = d->methods; m; m = m->Next()) {
    // The mark belongs on the methods of interfaces, never on a class's.
    if (!d->isInterface && (m->userFlags & kUserSystemPropertyVirtual))
      QNReportAssertion(__FILE__, __LINE__, "0 == (item->userFlags & systemPropertyVirtual)");
    // A getter and setter pair takes two member entries; FillMembers must split them the same way.
    if (m->row.routine) n.members++;
    if (m->row.setter) n.members++;
  }
  for (InstanceVariable* p = d->properties; p; p = p->Next()) {
    // Properties without a slot take no index; FillProperties skips the same ones, which keeps
    // both counts in step.
    if (p->slotKind == kNoPropertySlot) continue;
    if (p->mPropertyTableIndex != n.properties)
      QNReportAssertion(__FILE__, __LINE__, "item->mPropertyTableIndex == propertyCount");
    n.properties++;
  }
  if (n.properties != d->mPropertyTableSize)
    QNReportAssertion(__FILE__, __LINE__, "propertyCount == defn->mPropertyTableSize");
  return n;
}

void FillEvents(ObjectDefinition* d, RuntimeClass* c) {
  for (ObjectHook* h = d->hooks; h; h = h->Next())
    if (h->eventNumber >= 0 && h->eventNumber < c->eventCount)
      c->eventTable[h->eventNumber].name = h->name.ExtractStringStorage();
  for (ObjectHookInstance* i = d->hookInstances; i; i = i->Next()) {
    int32_t number = -1;
    // The search does not stop at a match, so if several supers declare the event name, the one
    // farthest up the chain decides the number.
    for (ObjectDefinition* s = d->super; s; s = s->super)
      for (ObjectHook* h = s->hooks; h; h = h->Next())
        if (h->name.Compare(i->eventName) == 0) number = h->eventNumber;
    if (number < 0 || number >= c->eventCount) continue;
    i->eventNumber = number;
    c->eventTable[number].handler = i->handler;
  }
}

void FillInterfaces(ObjectDefinition* d, RuntimeClass* c, RuntimeClass* base) {
  int32_t row = base ? base->interfaceCount : 0;
  for (ObjectInterfaceItem* item = d->interfaces; item; item = item->Next(), row++) {
    if (row >= c->interfaceCount) {
      QNReportAssertion(__FILE__, __LINE__, "itableCtr < out->interfaceCount");
      return;
    }
    // Slot 0 of the function table is not a method: a functionCount of 4 gives 3 methods, and
    // functions[1] to functions[3] land in rows 0 to 2.
    int32_t count = item->functionCount > 1 ? item->functionCount - 1 : 0;
    InterfaceRow& r = c->interfaces[row];
    r.interfaceClass = DefinitionRuntimeClass(item->interfaceDefinition);
    r.methodCount = count;
    r.methodTable = RuntimeNewVtable(count);
    for (int32_t j = 1; j <= count && r.methodTable; j++) {
      void* routine = item->functions ? item->functions[j] : nullptr;
      r.methodTable[j - 1].routine = routine;
      r.methodTable[j - 1].text =
          DefinitionInterfaceMethodText(routine, d).ExtractStringStorage();
    }
  }
}

void FillMembers(ObjectDefinition* d, RuntimeClass* c, RuntimeClass* base) {
  int32_t k = base ? base->memberCount : 0;
  for (ObjectMethod* m = d->methods; m && k < c->memberCount; m = m->Next()) {
    if (m->row.routine) {
      c->memberTable[k].routine = m->row.routine;
      c->memberTable[k++].text = MethodSignatureText(m, d, false).ExtractStringStorage();
    }
    // The bound is tested again because storing the routine may have used the last entry.
    if (m->row.setter && k < c->memberCount) {
      c->memberTable[k].routine = m->row.setter;
      c->memberTable[k++].text = MethodSignatureText(m, d, true).ExtractStringStorage();
    }
  }
}

void FillProperties(ObjectDefinition* d, RuntimeClass* c, RuntimeClass* base) {
  int32_t k = base ? base->propertyCount : 0;
  for (InstanceVariable* p = d->properties; p; p = p->Next()) {
    if (p->slotKind == kNoPropertySlot) continue;
    if (k >= c->propertyCount) {
      QNReportAssertion(__FILE__, __LINE__, "propertyCtr < out->propertyCount");
      return;
    }
    if (k != p->mPropertyTableIndex)
      QNReportAssertion(__FILE__, __LINE__, "propertyCtr == ivar->mPropertyTableIndex");
    PropertyEntry& e = c->propertyTable[k++];
    e.text = PropertyText(p).ExtractStringStorage();
    e.parameter = p->parameter;
    e.getter = p->getter;
    e.setter = p->setter;
  }
}

}  // namespace

RuntimeClass* ConvertDefinitionToClass(ObjectDefinition* d) {
  RuntimeClass* base = nullptr;
  if (d->super) {
    base = DefinitionRuntimeClass(d->super);
    if (!base) QNReportAssertion(__FILE__, __LINE__, "super");
  }
  DefinitionResolveInterfaces(d);
  // Must precede CountEntries, which checks each property's index and the table size against its
  // own count.
  DefinitionNumberProperties(d);
  Counts n = CountEntries(d, base);
  RuntimeClass* c = RuntimeNewClass(base, base ? base->methodCount : 0, n.interfaces, n.events,
                                    n.members, n.properties);
  if (!c) return nullptr;
  c->className = d->className.ExtractStringStorage();
  c->initializer = (ObjectRoutine)d->initializer.toc;
  c->finalizer = (ObjectRoutine)d->finalizer.toc;
  c->instanceSize = d->objectSize;
  c->isAnInterface = d->isInterface ? 1 : 0;
  FillEvents(d, c);
  FillInterfaces(d, c, base);
  FillMembers(d, c, base);
  FillProperties(d, c, base);
  return c;
}

RuntimeClass* DefinitionRuntimeClass(ObjectDefinition* d) {
  if (!d) {
    QNReportAssertion(__FILE__, __LINE__, "defn");
    return nullptr;
  }
  RuntimeClass* c = nullptr;
  if (ClassCache().GetEntry(CacheKey(d), &c)) return c;
  c = FindClassNamed(d->className);
  if (!c) c = ConvertDefinitionToClass(d);
  // A failed conversion is not cached, so the next request tries again.
  if (c) ClassCache().AddEntry(CacheKey(d), c);
  return c;
}

RuntimeObject* DefinitionNewInstance(ObjectDefinition* d) {
  if (!d) {
    QNReportAssertion(__FILE__, __LINE__, "defn");
    return nullptr;
  }
  return RuntimeNewObject(DefinitionRuntimeClass(d));
}

string DefinitionInterfaceMethodText(void* routine, const ObjectDefinition* d) {
  // Without this test, null would match the first method that lacks a routine or a setter and
  // return its signature.
  if (!routine) return string();
  for (const ObjectDefinition* s = d; s; s = s->super)
    for (ObjectMethod* m = s->methods; m; m = m->Next())
      if (m->row.routine == routine || m->row.setter == routine)
        return MethodSignatureText(m, s, false);
  return string();
}
