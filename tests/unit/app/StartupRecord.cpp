/*
 * Turns the entry-point table and the class library into plain text, so that two start-ups can be
 * compared as strings. Both public functions first build a Functions map, which replaces code
 * addresses with row numbers of the static table, and then stream one line per item. RecordClasses
 * visits the class specs in list order, finds a definition for each, and hands it to
 * RecordDefinition and then its run-time class to RecordClass. Lists and tables are written in
 * their stored order, so a change of order shows up as well as a change of content.
 */
#include "StartupRecord.h"

#include <map>
#include <sstream>

#include "ClassLibrary.h"
#include "EntryPointTable.h"
#include "objects/classes/ClassSpec.h"
#include "objects/classes/DefinitionConverter.h"
#include "objects/classes/IntrinsicClassRegistry.h"
#include "runtime/linking/RelocEntry.h"

namespace {

// An empty string gives an empty text, while a null storage or a null C string gives "(null)", so
// the record tells the two apart.
std::string Text(const string& s) { return s.IsEmpty() ? std::string() : s.CString(); }
std::string Text(stringStorage* s) { return s ? Text(string(s)) : std::string("(null)"); }
std::string Text(const char* s) { return s ? s : "(null)"; }

// A function as the first static row that holds it; functions outside
// the table show only whether they are there.
class Functions {
 public:
  Functions() {
    // The loop runs from the last row to the first, so the lowest index is written last and wins:
    // if rows 3 and 7 hold the same function, both are shown as #3.
    for (int32_t i = StaticRelocEntryCount() - 1; i >= 0; --i) rowOf_[GetRelocEntry(i)->code] = i;
  }
  std::string operator()(const void* code) const {
    // Null gives "-", a function outside the table "fn", and one in the table its row, such as
    // "#3". No address is printed, since addresses may differ between two runs that are otherwise
    // alike.
    if (!code) return "-";
    auto found = rowOf_.find(code);
    return found == rowOf_.end() ? "fn" : "#" + std::to_string(found->second);
  }

 private:
  std::map<const void*, int32_t> rowOf_;
};

// A type by its name, and for a class type whether it is the class
// registered under that name (or some other definition standing in).
std::string Type(const void* type) {
  if (!type) return "-";
  std::string text = Text(TypeName(type));
  // Only a class type gets a mark: none when the definition found under its name is this very one,
  // "(other)" when a different one is found, "(unregistered)" when there is none.
  if (AsType(type)->kind == kTypeDefinition) {
    const ObjectDefinition* registered = FindIntrinsicClass(TypeName(type));
    text += registered == type ? "" : registered ? "(other)" : "(unregistered)";
  }
  return text;
}

void RecordDefinition(std::ostream& out, const ObjectDefinition* d, const Functions& fn) {
  // The flags are cast to int so that they come out as digits even where a field has a
  // character-sized type, which a stream would write as a character.
  out << "class " << Text(d->className) << " super " << (d->super ? Text(d->super->className) : "-")
      << " size " << d->objectSize << " flags " << (int)d->consoleSafe << (int)d->consoleOnly
      << (int)d->isInterface << (int)d->flag1 << (int)d->flag2 << " mask " << d->targetMask
      << " init " << Text(d->initializer.linkName) << fn(d->initializer.toc) << " final "
      << Text(d->finalizer.linkName) << fn(d->finalizer.toc) << "\n";
  for (InstanceVariable* p = d->properties; p; p = p->Next())
    out << "  property " << Text(p->name) << " " << Type(p->type) << " " << Text(p->getterName)
        << fn(p->getter) << " " << Text(p->setterName) << fn(p->setter) << " " << p->parameter
        << " " << p->userFlags << "/" << p->accessFlags << "/" << (int)p->consoleSafe
        << (int)p->consoleOnly << (int)p->thirdFlag << " " << p->value << "\n";
  for (ObjectMethod* m = d->methods; m; m = m->Next())
    out << "  method " << Text(m->name) << "(" << Text(m->parameterText) << ") "
        << Text(m->returnTypeName) << " " << Type(m->row.resultType) << " "
        << Text(m->row.linkName) << fn(m->row.routine) << " " << Text(m->row.setterLinkName)
        << fn(m->row.setter) << " " << m->userFlags << "/" << (int)m->consoleSafe
        << (int)m->consoleOnly << (int)m->thirdFlag << " " << m->value << "\n";
  for (ObjectHook* h = d->hooks; h; h = h->Next())
    out << "  event " << h->eventNumber << " " << Text(h->name) << "(" << Text(h->parameterText)
        << ") " << Text(h->resultTypeName) << "\n";
  for (ObjectHookInstance* h = d->hookInstances; h; h = h->Next())
    out << "  handler " << Text(h->eventName) << " " << Text(h->handlerLinkName)
        << fn(h->handler) << "\n";
  for (ObjectInterfaceItem* i = d->interfaces; i; i = i->Next())
    out << "  implements " << Text(i->interfaceDefinition->className) << "\n";
}

void RecordClass(std::ostream& out, const RuntimeClass* c, const Functions& fn) {
  // The missing class still gets a line, so a class that has a run-time form in one record and
  // none in the other makes the texts differ.
  if (!c) {
    out << "  no run-time class\n";
    return;
  }
  // A function pointer does not convert to const void* by itself, hence the casts before the
  // lookup.
  out << "  run-time " << Text(c->className) << " super "
      << (c->superClass ? Text(c->superClass->className) : "-") << " size " << c->instanceSize
      << " interface " << c->isAnInterface << " routines " << fn((void*)c->initializer)
      << fn((void*)c->destructor) << fn((void*)c->finalizer) << "\n";
  for (int32_t i = 0; i < c->methodCount; ++i)
    out << "    m " << Text(c->methodTable[i].text) << " " << fn(c->methodTable[i].routine) << "\n";
  for (int32_t i = 0; i < c->memberCount; ++i)
    out << "    s " << Text(c->memberTable[i].text) << " " << fn(c->memberTable[i].routine) << "\n";
  for (int32_t i = 0; i < c->eventCount; ++i)
    out << "    e " << Text(c->eventTable[i].name) << " " << fn(c->eventTable[i].handler) << "\n";
  for (int32_t i = 0; i < c->propertyCount; ++i)
    out << "    p " << Text(c->propertyTable[i].text) << " " << c->propertyTable[i].parameter << " "
        << fn(c->propertyTable[i].getter) << " " << fn(c->propertyTable[i].setter) << "\n";
  for (int32_t i = 0; i < c->interfaceCount; ++i) {
    const InterfaceRow& row = c->interfaces[i];
    out << "    i " << (row.interfaceClass ? Text(row.interfaceClass->className) : "-") << "\n";
    for (int32_t k = 0; k < row.methodCount; ++k)
      out << "      " << Text(row.methodTable[k].text) << " " << fn(row.methodTable[k].routine)
          << "\n";
  }
}

}  // namespace

// A row whose function appears first in that row shows its own index, and a later row sharing it
// shows the earlier one: "5 A #5", then "7 B #5".
std::string RecordEntryPointTable() {
  std::ostringstream out;
  Functions fn;
  for (int32_t i = 0; i < StaticRelocEntryCount(); ++i) {
    const RelocEntry* row = GetRelocEntry(i);
    out << i << " " << Text(row->name) << " " << fn(row->code) << "\n";
  }
  return out.str();
}

std::string RecordClasses() {
  std::ostringstream out;
  Functions fn;
  // The callback is a lambda without captures, so the stream and the map travel through the
  // context pointer as a pair of pointers to these locals.
  std::pair<std::ostringstream*, Functions*> state(&out, &fn);
  ForEachClass(
      [](const ClassSpec& spec, void* context) {
        auto* state = static_cast<std::pair<std::ostringstream*, Functions*>*>(context);
        std::ostream& out = *state->first;
        ObjectDefinition* registered = FindIntrinsicClass(string(spec.name));
        ObjectDefinition* module = nullptr;
        // The module map may be null, so it is tested before use; module stays null unless
        // GetEntry fills it in.
        if (IntrinsicModuleMap()) IntrinsicModuleMap()->GetEntry(string(spec.name), &module);
        // The lookups by name come first and spec.definition() is the last resort, used when
        // neither the registry nor the module map has the name.
        ObjectDefinition* d = registered ? registered : module ? module : spec.definition();
        out << (registered ? "registered " : module ? "module " : "unnamed ");
        RecordDefinition(out, d, *state->second);
        // An entry in the module map alone decides this: such a definition is never turned into a
        // run-time class here, and RecordClass writes its "no run-time class" line.
        RecordClass(out, module ? nullptr : DefinitionRuntimeClass(d), *state->second);
      },
      &state);
  return out.str();
}
