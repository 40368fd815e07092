/*
 * Turns a constant ClassSpec into a filled ObjectDefinition. BuildDefinition sets the name and
 * plain fields first, then the super, and then passes properties, methods, events and hook
 * instances to the definition builder as temporary row arrays, resolving type references on the
 * way. Resolving a type can call another class's getter, so builds may nest. ClassSpecRoutines
 * reads the same description but only lists its routines and builds nothing.
 */
#include "objects/classes/ClassSpec.h"

#include <map>

#include "objects/classes/IntrinsicClassRegistry.h"
#include "objects/core/EntryPointHooks.h"

namespace {

// The parameter records that member rows point at live as long as the
// process; rows that share a parameter list share its records.
ParameterRecord* Records(Rows<ParameterSpec> parameters) {
  if (parameters.count == 0) return nullptr;
  static auto* built = new std::map<const ParameterSpec*, ParameterRecord*>();
  // The key is the address of the first ParameterSpec, so sharing goes by array and not by equal
  // contents. The reference must survive nested builds: Resolve below may reach another class and
  // insert into this map, and std::map keeps references valid on insertion.
  ParameterRecord*& records = (*built)[parameters.data];
  if (!records) {
    // Stored in the map before the loop fills it, so a nested request for the same list gets this
    // array instead of allocating a second one.
    records = new ParameterRecord[parameters.count]();
    for (int32_t i = 0; i < parameters.count; ++i) {
      const ParameterSpec& p = parameters[i];
      records[i].name = p.name;
      records[i].type = p.type.Resolve();
      records[i].flags = p.flags;
      records[i].defaultValue = p.defaultValue;
      records[i].paramArray = p.paramArray;
    }
  }
  return records;
}

void SetEntry(DefinitionMethodEntry* entry, const Routine& routine) {
  entry->toc = routine.Code();
  entry->linkName = routine.Name();
}

void AddProperties(ObjectDefinition* d, const ClassSpec& spec) {
  if (spec.properties.count == 0) return;
  std::vector<PropertyRow> rows;
  for (const PropertySpec& p : spec.properties) {
    // kClassRowFlags marks a row without flags of its own, which takes the class's rowFlags.
    rows.push_back({p.flags == kClassRowFlags ? spec.rowFlags : p.flags, p.name, p.type.Resolve(),
                    p.getter.Code(), p.getter.Name(), p.setter.Code(), p.setter.Name(), p.parameter,
                    p.value});
  }
  DefinitionSetProperties(d, ObjectDefinitionAddProperties(rows.data(), (int32_t)rows.size()));
}

void AddMethods(ObjectDefinition* d, const ClassSpec& spec) {
  if (spec.methods.count == 0) return;
  std::vector<MemberRow> rows;
  for (const MethodSpec& m : spec.methods) {
    MemberRow row = {};
    row.name = m.name;
    row.resultType = m.result.Resolve();
    row.parameters = Records(m.parameters);
    row.parameterCount = m.parameters.count;
    row.routine = m.routine.Code();
    row.linkName = m.routine.Name();
    row.setter = m.setter.Code();
    row.setterLinkName = m.setter.Name();
    row.extendsAssigns = m.extendsAssigns;
    row.flags = m.flags == kClassRowFlags ? spec.rowFlags : m.flags;
    rows.push_back(row);
  }
  ObjectDefinitionAddMethods(d, rows.data(), (int32_t)rows.size());
}

// The builder numbers the events and writes each one's hook into its row;
// the declarations keep the hooks, by which the raising code finds the
// handlers.
void AddEvents(ObjectDefinition* d, const ClassSpec& spec) {
  if (spec.events.count == 0) return;
  std::vector<EventRow> rows;
  for (EventDecl* e : spec.events)
    rows.push_back({e->flags, e->name, e->parameterText, e->resultTypeName, nullptr, 0});
  ObjectDefinitionAddHooks(d, rows.data(), (int32_t)rows.size());
  for (int32_t i = 0; i < spec.events.count; ++i) spec.events[i]->hook = rows[(size_t)i].hook;
}

void AddHookInstances(ObjectDefinition* d, const ClassSpec& spec) {
  if (spec.hookInstances.count == 0) return;
  std::vector<HookInstanceRow> rows;
  for (const HookInstanceSpec& h : spec.hookInstances)
    rows.push_back({h.eventName, h.handler.Code(), h.handler.Name(), {}});
  ObjectDefinitionAddHookInstances(d, rows.data(), (int32_t)rows.size());
}

// Leaves out empty routines, such as a missing setter, and those marked late.
void Append(std::vector<Routine>* routines, const Routine& routine) {
  if (!routine.IsEmpty() && !routine.late) routines->push_back(routine);
}

}  // namespace

const void* TypeRef::Resolve() const {
  switch (kind_) {
    case kNone: return nullptr;
    case kBuiltIn:
    case kArray: return record_;
    case kClass: return getter_();
    // Looked up by name at each call; a name that gives no type falls back to
    // ObjectClassDefinition().
    case kNamedClass: {
      const void* type = ResolveIntrinsicType(name_);
      return type ? type : ObjectClassDefinition();
    }
  }
  return nullptr;
}

// A non-empty class name marks a definition as built or under construction, so repeated and nested
// calls return d at once. In a nested call the members may still be incomplete, so the caller can
// rely on the pointer but not on the rows.
ObjectDefinition* BuildDefinition(ObjectDefinition* d, const ClassSpec& spec) {
  if (!d->className.IsEmpty()) return d;
  // Its types resolve as at the class's registration, whenever it is built.
  ClassRegistrationScope registration(spec);
  // Named first: the rows below may name the class itself, and its getter
  // then answers the definition under construction.
  d->className = string(spec.name);
  d->objectSize = spec.objectSize;
  d->consoleSafe = spec.consoleSafe;
  d->consoleOnly = spec.consoleOnly;
  d->isInterface = spec.isInterface;
  d->flag1 = spec.flag1;
  d->flag2 = spec.flag2;
  d->targetMask = spec.targetMask;
  d->staticRows = 1;
  // Built before the events: their numbers go on after the super's.
  d->super = spec.super ? spec.super() : nullptr;
  SetEntry(&d->initializer, spec.initializer);
  SetEntry(&d->finalizer, spec.finalizer);
  AddProperties(d, spec);
  AddMethods(d, spec);
  AddEvents(d, spec);
  AddHookInstances(d, spec);
  for (DefinitionGetter i : spec.interfaces) DefinitionAddInterface(d, i());
  for (const Routine& r : spec.buildEntryPoints) AddEntryPoint(r.Name(), r.Code());
  // Runs last, so the hook sees the definition with its members and interfaces in place.
  if (spec.atBuild) spec.atBuild(d);
  return d;
}

void ClassSpecRoutines(const ClassSpec& spec, std::vector<Routine>* routines) {
  Append(routines, spec.initializer);
  Append(routines, spec.finalizer);
  for (const PropertySpec& p : spec.properties) {
    Append(routines, p.getter);
    Append(routines, p.setter);
  }
  for (const MethodSpec& m : spec.methods) {
    Append(routines, m.routine);
    Append(routines, m.setter);
  }
  for (const HookInstanceSpec& h : spec.hookInstances) Append(routines, h.handler);
  // entryPoints are only listed here, while buildEntryPoints are registered by BuildDefinition and
  // not collected by this function.
  for (const Routine& r : spec.entryPoints) Append(routines, r);
}
