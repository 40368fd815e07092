// Class definitions, their item lists and the builders that fill them from
// constant rows.
#include "objects/classes/ObjectDefinition.h"

#include <stdlib.h>

#include "support/report/FailureReport.h"

namespace {

// Newest definition first: the constructor puts each one at the head and the destructor takes it
// out.
ObjectDefinition* gDefinitionListHead;

template <typename T>
void DeleteList(T*& head) {
  LinkedObjectDefItem* item = head;
  head = nullptr;
  while (item) {
    LinkedObjectDefItem* next = item->next;
    delete item;
    item = next;
  }
}

// Appending keeps items in row order. The item may itself be the head of a list, in which case its
// followers come along; DefinitionSetProperties relies on this.
template <typename T>
void AppendItem(T*& head, T* item) {
  if (!head) {
    head = item;
    return;
  }
  LinkedObjectDefItem* last = head;
  while (last->next) last = last->next;
  last->next = item;
}

}  // namespace

// The console-only flag counts only together with console-safe; alone it leaves both fields at 0.
void CommonObject::SetRowFlags(uint32_t flags) {
  consoleSafe = (flags & kRowConsoleSafe) ? 1 : 0;
  consoleOnly = ((flags & kRowConsoleOnly) && (flags & kRowConsoleSafe)) ? 1 : 0;
  thirdFlag = (flags & kRowThirdFlagByte) ? 1 : 0;
}

// Either private row flag sets the protected bit too, so code testing these bits has to look at
// private first. The plug-in flag is passed on for properties only.
uint32_t UserFlagsFromRow(uint32_t flags, bool property) {
  uint32_t user = 0;
  if (flags & (kRowPrivate | kRowPrivateHidden)) user |= kUserPrivate | kUserProtected;
  if (property && (flags & kRowPluginProperty)) user |= kUserPluginProperty;
  return user;
}

// Only array types are deleted; a type of another kind is left alone, since it is not owned by the
// parameter that names it.
void FreeMadeType(const void* type) {
  if (type && AsType(type)->kind == kTypeArray) delete static_cast<const ArrayType*>(type);
}

// Names must come from malloc and the array from new[], as they are released to match. A null
// array is accepted whatever the count.
void FreeMadeParameters(ParameterRecord* parameters, int32_t count) {
  for (int32_t i = 0; i < count && parameters; i++) {
    free((void*)parameters[i].name);
    FreeMadeType(parameters[i].type);
  }
  delete[] parameters;
}

// Parameters that the hook does not own are left untouched.
ObjectHook::~ObjectHook() {
  if (ownsParameters) FreeMadeParameters(parameters, parameterCount);
}

ObjectInterfaceItem::~ObjectInterfaceItem() { delete[] functions; }

ObjectDefinition::ObjectDefinition()
    : kind(kTypeDefinition), consoleSafe(0), consoleOnly(0), targetMask(0), properties(nullptr),
      super(nullptr), generation(0), staticRows(0), flag1(0), flag2(0), mPropertyTableSize(0),
      nextDefinition(gDefinitionListHead), objectSize(24), methods(nullptr), hooks(nullptr),
      hookInstances(nullptr), menuHandlers(nullptr), interfaces(nullptr), isInterface(0),
      initializer(), finalizer() {
  // The initializer list has already saved the old head in nextDefinition; setting the head
  // earlier would link the definition to itself.
  gDefinitionListHead = this;
}

ObjectDefinition::~ObjectDefinition() {
  DeleteList(properties);
  DeleteList(methods);
  DeleteList(hooks);
  DeleteList(hookInstances);
  DeleteList(menuHandlers);
  DeleteList(interfaces);
  // Walking the links themselves, rather than the definitions, lets the head and a middle entry be
  // removed in the same way.
  for (ObjectDefinition** p = &gDefinitionListHead; *p; p = &(*p)->nextDefinition) {
    if (*p == this) {
      *p = nextDefinition;
      break;
    }
  }
}

ObjectDefinition* DefinitionListHead() { return gDefinitionListHead; }

// The list returned is not attached to any definition yet; DefinitionSetProperties does that.
InstanceVariable* ObjectDefinitionAddProperties(const PropertyRow* rows, int32_t count) {
  InstanceVariable* head = nullptr;
  for (int32_t i = 0; i < count; i++) {
    const PropertyRow& row = rows[i];
    InstanceVariable* item = new InstanceVariable();
    item->SetRowFlags(row.flags);
    item->value = row.value;
    item->name = string(row.name);
    item->type = row.type;
    item->userFlags = UserFlagsFromRow(row.flags, true);
    item->accessFlags = row.setter ? 0 : 0x1;
    item->getter = row.getter;
    item->getterName = row.getterName;
    item->setter = row.setter;
    item->setterName = row.setterName;
    item->parameter = row.parameter;
    AppendItem(head, item);
  }
  return head;
}

ObjectDefinition* DefinitionSetProperties(ObjectDefinition* d, InstanceVariable* list) {
  // Appended, so that properties added before are kept; attaching the
  // same list again would link it to itself.
  if (list && list != d->properties) AppendItem(d->properties, list);
  return d;
}


// Replaces the methods the definition had, whereas properties and hook instances are added to
// those present.
void ObjectDefinitionAddMethods(ObjectDefinition* d, const MemberRow* rows, int32_t count) {
  DeleteList(d->methods);
  for (int32_t i = 0; i < count; i++) {
    const MemberRow& row = rows[i];
    ObjectMethod* item = new ObjectMethod();
    // The row has to be copied before the parameter text is made, because ParameterListText reads
    // it from the item.
    item->row = row;
    item->name = string(row.name);
    item->parameterText = item->ParameterListText();
    item->returnTypeName = TypeName(row.resultType);
    item->SetRowFlags(row.flags);
    item->value = row.value;
    item->userFlags = UserFlagsFromRow(row.flags, false);
    AppendItem(d->methods, item);
  }
}

void ObjectDefinitionAddHooks(ObjectDefinition* d, EventRow* rows, int32_t count) {
  // Event numbers go on after the super classes' events, so that they are
  // the indexes of the run-time event table of every subclass too.
  int32_t first = 0;
  // The supers must be linked and have their own hooks by now, or the numbers would overlap. With
  // two and three events in the supers, this class's first event gets number 5.
  for (ObjectDefinition* s = d->super; s; s = s->super)
    for (ObjectHook* h = s->hooks; h; h = h->Next()) first++;
  DeleteList(d->hooks);
  for (int32_t i = 0; i < count; i++) {
    EventRow& row = rows[i];
    ObjectHook* item = new ObjectHook();
    item->SetRowFlags(row.flags);
    item->value = row.value;
    item->name = string(row.name);
    item->parameterText = string(row.parameterText);
    item->resultTypeName = string(row.resultTypeName);
    item->eventNumber = first + i;
    // Written back so that the holder of the row can reach the hook directly; this is why the rows
    // are not constant.
    row.hook = item;
    AppendItem(d->hooks, item);
  }
}

void ObjectDefinitionAddHookInstances(ObjectDefinition* d, const HookInstanceRow* rows,
                                      int32_t count) {
  for (int32_t i = 0; i < count; i++) {
    const HookInstanceRow& row = rows[i];
    ObjectHookInstance* item = new ObjectHookInstance();
    item->eventName = string(row.eventName);
    item->handler = row.handler;
    item->handlerLinkName = row.handlerLinkName;
    for (int w = 0; w < 5; w++) item->words[w] = row.words[w];
    // Items go in at the front, so the list runs in reverse row order. FindHookInstance keeps the
    // last match within a class, so of two rows for one event the earlier row wins.
    item->next = d->hookInstances;
    d->hookInstances = item;
  }
}

// The function table is filled by DefinitionResolveInterfaces. An interface added after the
// definition was stamped waits for the next pass.
void DefinitionAddInterface(ObjectDefinition* d, ObjectDefinition* interfaceDefinition) {
  ObjectInterfaceItem* item = new ObjectInterfaceItem();
  item->interfaceDefinition = interfaceDefinition;
  AppendItem(d->interfaces, item);
}

// The search begins at the super, so a definition is not in its own chain; a null definition gives
// false.
bool DefinitionIsInChain(const ObjectDefinition* d, const ObjectDefinition* other) {
  for (const ObjectDefinition* s = d ? d->super : nullptr; s; s = s->super)
    if (s == other) return true;
  return false;
}

// One console-only class anywhere in the chain decides the answer, ahead of any console-safe
// class.
string DefinitionAvailabilityCondition(const ObjectDefinition* d) {
  bool consoleOnly = false, anyConsoleSafe = false;
  for (const ObjectDefinition* s = d; s; s = s->super) {
    consoleOnly = consoleOnly || s->consoleOnly;
    anyConsoleSafe = anyConsoleSafe || s->consoleSafe;
  }
  if (consoleOnly) return string("not TargetHasGUI");
  return string(anyConsoleSafe ? "true" : "TargetHasGUI");
}

// Supers are numbered first, so that inherited indexes stay the same in every subclass. If the
// super's table has 3 slots, two slotted properties here get 3 and 4 and the size becomes 5.
// Properties without a slot use up no index.
void DefinitionNumberProperties(ObjectDefinition* d) {
  if (!d) return;
  DefinitionNumberProperties(d->super);
  int32_t size = d->super ? d->super->mPropertyTableSize : 0;
  for (InstanceVariable* p = d->properties; p; p = p->Next())
    if (p->slotKind != kNoPropertySlot) p->mPropertyTableIndex = size++;
  d->mPropertyTableSize = size;
}

// The next link is read after the callback returns, so the callback must not delete the definition
// it is given. Definitions it creates go in at the head and are not visited in this walk.
bool ForEachDefinition(bool (*callback)(ObjectDefinition*, void*), void* argument) {
  for (ObjectDefinition* d = gDefinitionListHead; d; d = d->nextDefinition)
    if (!callback(d, argument)) return false;
  return true;
}

extern "C" void RuntimeNoOp() {}
