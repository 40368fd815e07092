/*
 * Turns each usable row a plug-in hands over into a new record on one of the linked lists of an
 * ObjectDefinition. Properties, methods and event instances go in at the head, so those lists run
 * against row order; events go on at the tail, because the last one's number decides the next.
 * Method and event text goes through ParsePluginDeclaration, and the record takes over the parsed
 * parameters. Property and method records note CurrentPlugin(), so that plug-in must be current
 * during the call, and they keep pointers to its rows, which must stay in place.
 */
#include "runtime/plugins/PluginMembers.h"

#include <stdlib.h>
#include <string.h>

#include "objects/classes/PropertyAccessors.h"
#include "runtime/plugins/PluginClasses.h"
#include "runtime/plugins/PluginDeclarationParser.h"
#include "support/report/FailureReport.h"

namespace {

constexpr uint32_t kPluginPropertyFlag = 0x2000;

bool IsAutomatic(const void* accessor) { return accessor == QUILautomaticAccessor; }

// The automatic accessor pair of a property of this type.
void AutomaticAccessors(const void* type, uint32_t rowFlags, const PluginRedrawSetters* redraw,
                        void** getter, void** setter) {
  bool redraws = redraw && (rowFlags & 0x1);
  if (type == &gStringType) {
    *getter = (void*)&stringGetter;
    *setter = redraws ? redraw->stringSetter : (void*)&stringSetter;
  } else if (type == &gBooleanType) {
    *getter = (void*)&boolGetter;
    *setter = redraws ? redraw->boolSetter : (void*)&boolSetter;
  } else if (AsType(type)->kind == kTypeDefinition) {
    *getter = (void*)&objGetter;
    *setter = redraws ? redraw->objSetter : (void*)&objSetter;
  } else {
    // Integer, Color, Single and Double: plug-ins keep a 32-bit field.
    *getter = (void*)&intGetter;
    *setter = redraws ? redraw->intSetter : (void*)&intSetter;
  }
}

// Built-in names are tried before plug-in classes, so a class named Integer cannot replace the
// built-in type. A null result makes PluginAddProperties skip the row.
const void* PropertyType(const char* name) {
  static const char* const kBuiltIn[] = {"Color", "Integer", "Boolean", "Single", "Double",
                                         "String"};
  if (!name) return nullptr;
  for (const char* b : kBuiltIn)
    if (string(name).Compare(string(b)) == 0) return FindBuiltInType(b);
  return PluginFindClass(string(name));
}

bool ReservedFunction(QUILproc f) { return !f || f == QUILnoImplementation; }

}  // namespace

void PluginAddProperties(ObjectDefinition* d, QUILproperty* rows, int32_t count, int32_t base,
                         const PluginRedrawSetters* redraw) {
  for (int32_t i = 0; i < count && rows; i++) {
    QUILproperty* row = &rows[i];
    const void* type = PropertyType(row->type);
    if (!row->name || !type) continue;
    if (!(row->flags & kPluginPropertyFlag)) row->flags |= kPluginPropertyFlag;
    PluginInstanceVariable* item = new PluginInstanceVariable();
    // Row bit 0x2 becomes entry bit 0x1, so row flags 0x2 give 0x2001. Row bit 0x1 only picks the
    // redrawing setter and is not carried over.
    uint32_t entryFlags = kPluginPropertyFlag | ((row->flags & 0x2) ? 0x1 : 0);
    item->SetRowFlags(entryFlags);
    item->userFlags = UserFlagsFromRow(entryFlags, true);
    item->name = string(row->name);
    item->type = type;
    void* autoGetter = nullptr;
    void* autoSetter = nullptr;
    AutomaticAccessors(type, row->flags, redraw, &autoGetter, &autoSetter);
    item->getter = IsAutomatic(row->getter) ? autoGetter : row->getter;
    item->setter = IsAutomatic(row->setter) ? autoSetter : row->setter;
    item->accessFlags = item->setter ? 0 : 0x1;
    bool automatic = IsAutomatic(row->getter) || IsAutomatic(row->setter);
    // With base 16 and param 8 an automatic accessor gets 24. Both accessors share this one value,
    // so a plug-in's own getter beside an automatic setter gets 24 too; when both are its own,
    // param passes unchanged.
    item->parameter = automatic ? base + row->param : row->param;
    item->plugin = CurrentPlugin();
    item->ownerName = d->className;
    item->source = row;
    item->next = d->properties;
    d->properties = item;
  }
}

PluginObjectMethod::~PluginObjectMethod() {
  free((void*)row.name);
  FreeMadeParameters(row.parameters, row.parameterCount);
  FreeMadeType(row.resultType);
}

PluginObjectMethod* PluginMakeMethod(const ObjectDefinition* d, QUILmethodDefinition* row) {
  ParsedDeclaration parsed;
  if (!row || !ParsePluginDeclaration(row->declaration, &parsed)) return nullptr;
  PluginObjectMethod* item = new PluginObjectMethod();
  item->row.name = strdup(parsed.name.CString());
  item->row.parameterCount = parsed.parameterCount;
  // Ownership moves from parsed to the item, whose destructor frees the array by parameterCount,
  // so the two must stay in step.
  item->row.parameters = parsed.TakeParameters();
  item->row.resultType = parsed.TakeResultType();
  item->row.extendsAssigns = parsed.kind;
  // The no-implementation mark is not a routine anybody may call.
  item->row.routine = ReservedFunction(row->function) ? nullptr : (void*)row->function;
  item->row.setter = ReservedFunction(row->setter) ? nullptr : (void*)row->setter;
  item->name = parsed.name;
  item->parameterText = item->ParameterListText();
  item->returnTypeName = parsed.resultTypeName;
  item->plugin = CurrentPlugin();
  item->ownerName = d ? d->className : string();
  item->source = row;
  return item;
}

void PluginAddMethods(ObjectDefinition* d, QUILmethodDefinition* rows, int32_t count,
                      int32_t version) {
  for (int32_t i = 0; i < count && rows; i++) {
    // The row size depends on version, so plain rows[i] with its one fixed step cannot serve both
    // layouts: row 2 starts at byte 24 before version 7 and at byte 32 from then on.
    PluginObjectMethod* item = PluginMakeMethod(d, QUILmethodRow(rows, version, i));
    if (!item) continue;
    item->next = d->methods;
    d->methods = item;
  }
}

void PluginAddEvents(ObjectDefinition* d, QUILevent* rows, int32_t count) {
  // Supers with 3 and 2 events make the first own event number 5. If the definition already has
  // events, the loop below replaces that count with the last one's number plus one. A row that
  // does not parse uses up no number.
  int32_t number = 0;
  for (ObjectDefinition* s = d->super; s; s = s->super)
    for (ObjectHook* h = s->hooks; h; h = h->Next()) number++;
  ObjectHook* tail = nullptr;
  for (ObjectHook* h = d->hooks; h; h = h->Next()) {
    tail = h;
    number = h->eventNumber + 1;
  }
  for (int32_t i = 0; i < count && rows; i++) {
    ParsedDeclaration parsed;
    if (!ParsePluginDeclaration(rows[i].declaration, &parsed)) continue;
    // The list grows as rows are added, so a name repeated within the same array is found too.
    // Names declared by supers are not compared.
    for (ObjectHook* h = d->hooks; h; h = h->Next()) {
      if (h->name.Compare(parsed.name) != 0) continue;
      string message =
          string("Duplicate name found while trying to build class events.  Matched names are: ") +
          parsed.name;
      QNReportAssertion(__FILE__, __LINE__, "tail->name != h->name", message.CString());
      break;
    }
    ObjectHook* hook = new ObjectHook();
    hook->name = parsed.name;
    hook->parameterText = parsed.parameterText;
    hook->resultTypeName = parsed.resultTypeName;
    hook->parameterCount = parsed.parameterCount;
    hook->parameters = parsed.TakeParameters();
    hook->ownsParameters = true;
    hook->eventNumber = number++;
    if (tail)
      tail->next = hook;
    else
      d->hooks = hook;
    tail = hook;
    rows[i].hook = hook;
  }
}

void PluginAddEventInstances(ObjectDefinition* d, QUILeventInstance* rows, int32_t count) {
  for (int32_t i = 0; i < count && rows; i++) {
    // The name is not matched against the declared events here, and a repeated name simply adds
    // another entry, the later row first.
    if (!rows[i].name) continue;
    ObjectHookInstance* item = new ObjectHookInstance();
    item->eventName = string(rows[i].name);
    item->handler = (void*)rows[i].handler;
    item->next = d->hookInstances;
    d->hookInstances = item;
  }
}

void PluginAddInterfaces(ObjectDefinition* d, const char* names) {
  if (!names) return;
  const char* at = names;
  while (*at) {
    const char* comma = strchr(at, ',');
    int32_t length = comma ? (int32_t)(comma - at) : (int32_t)strlen(at);
    string name = trim(string(at, length, kEncodingASCII));
    ObjectDefinition* iface = name.IsEmpty() ? nullptr : PluginFindClass(name);
    if (iface && iface->isInterface) DefinitionAddInterface(d, iface);
    // This lands on a comma or on the end of the text. Stepping only over a comma keeps the loop
    // from running past the terminator; an empty piece, as in "A,,B", is skipped.
    at += length;
    if (*at == ',') at++;
  }
}
