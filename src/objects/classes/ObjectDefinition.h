// Class definitions: the static description of every class, module and
// interface the runtime (or a plug-in) provides, built once from constant
// rows and turned into a run-time class on first use.
#pragma once
#include <stddef.h>
#include <stdint.h>

#include "objects/classes/DefinitionRows.h"
#include "objects/classes/TypeDescriptor.h"
#include "support/records/Rows.h"
#include "support/strings/String.h"

struct ObjectDefinition;
// A class's description (objects/classes/ClassSpec.h); a class's header
// names it for the class library.
struct ClassSpec;
// Classes registered together through their own list, in its order.
typedef Rows<const ClassSpec*> ClassSpecList;

// Flag bytes and value word shared by properties, methods and events.
struct CommonObject {
  uint8_t consoleSafe = 0;
  uint8_t thirdFlag = 0;  // row bit 0x8
  uint8_t consoleOnly = 0;
  int32_t value = 0;

  // Sets the three flag bytes from a row's flags.
  void SetRowFlags(uint32_t flags);
};

// Every item of a definition's lists knows its successor.
class LinkedObjectDefItem {
 public:
  virtual ~LinkedObjectDefItem() {}
  LinkedObjectDefItem* next = nullptr;
};

// A property.
class InstanceVariable : public LinkedObjectDefItem, public CommonObject {
 public:
  InstanceVariable* Next() const { return static_cast<InstanceVariable*>(next); }
  bool IsReadOnly() const { return (accessFlags & 0x1) != 0; }

  string name;
  const void* type = nullptr;
  uint32_t userFlags = 0;
  uint32_t accessFlags = 0;  // 0x1: read-only
  void* getter = nullptr;
  const char* getterName = nullptr;
  void* setter = nullptr;
  const char* setterName = nullptr;
  int32_t parameter = 0;  // field offset for the generic accessors
  int32_t mPropertyTableIndex = -1;
  int32_t slotKind = 0;  // kNoPropertySlot: takes no property-table slot
  string text;           // a stored declaration text, when not empty
};
enum { kNoPropertySlot = 3 };

// A method.
class ObjectMethod : public LinkedObjectDefItem, public CommonObject {
 public:
  ObjectMethod* Next() const { return static_cast<ObjectMethod*>(next); }
  // The parameter list in declaration syntax.
  string ParameterListText() const;
  // The result type's name; empty for a Sub.
  string ReturnTypeName() const;

  string name;
  string parameterText;   // built from the row; a stored text wins when set
  string returnTypeName;  // used when the result type has no name
  uint32_t userFlags = 0;
  MemberRow row = {};
  string aliasName;
  string extraText;
  int32_t interfaceMethodNumber = 0;  // 1, 2, ... on the methods of an interface
};

// An event declared by a class.
class ObjectHook : public LinkedObjectDefItem, public CommonObject {
 public:
  ~ObjectHook() override;
  ObjectHook* Next() const { return static_cast<ObjectHook*>(next); }

  string name;
  string parameterText;
  string resultTypeName;
  int32_t eventNumber = 0;
  // Owned, with their names and array types, when ownsParameters is set
  // (records made from a declaration text, FreeMadeParameters).
  ParameterRecord* parameters = nullptr;
  int32_t parameterCount = 0;
  bool ownsParameters = false;
  string extraText;
};

// Parameter records made at run time from a declaration text (new[]): each
// owns its name (malloc) and, for an array parameter, its array type (new).
// Frees the names, the array types and the records.
void FreeMadeParameters(ParameterRecord* parameters, int32_t count);
// A type made at run time: an array type is freed; the others are static.
void FreeMadeType(const void* type);

// A handler that a class gives to an event of one of its super classes.
class ObjectHookInstance : public LinkedObjectDefItem {
 public:
  ObjectHookInstance* Next() const { return static_cast<ObjectHookInstance*>(next); }

  string eventName;
  int32_t eventNumber = 0;  // set by the conversion
  void* handler = nullptr;
  const char* handlerLinkName = nullptr;
  uint32_t words[5] = {};
};

// An interface that a class implements, with the routines found for it.
class ObjectInterfaceItem : public LinkedObjectDefItem {
 public:
  ~ObjectInterfaceItem() override;
  ObjectInterfaceItem* Next() const { return static_cast<ObjectInterfaceItem*>(next); }

  ObjectDefinition* interfaceDefinition = nullptr;
  void** functions = nullptr;  // slot 0 unused, then one per interface method
  int32_t functionCount = 0;
};

// Menu handlers stay with the definition; they never reach the class.
class ObjectMenuHandler : public LinkedObjectDefItem {
 public:
  ObjectMenuHandler* Next() const { return static_cast<ObjectMenuHandler*>(next); }
  uint32_t words[3] = {};
};

// A party that a definition may tell about its run-time class; the base
// class does nothing with either call.
class ClassBackpatchee {
 public:
  virtual ~ClassBackpatchee() {}
  virtual void ClassBuilt(struct RuntimeClass*) {}
  virtual void ClassReleased(struct RuntimeClass*) {}
};

// A routine of a definition and the name it is linked under.
struct DefinitionMethodEntry {
  void* toc;
  const char* linkName;
  uint32_t unused[5];
};
static_assert(sizeof(DefinitionMethodEntry) == 28, "method entries are seven words");

struct ObjectDefinition {
  ObjectDefinition();
  ~ObjectDefinition();
  ObjectDefinition(const ObjectDefinition&) = delete;
  ObjectDefinition& operator=(const ObjectDefinition&) = delete;

  int32_t kind;  // kTypeDefinition: a definition stands where a type is expected
  uint8_t consoleSafe;
  uint8_t consoleOnly;
  uint32_t targetMask;
  InstanceVariable* properties;
  ObjectDefinition* super;
  uint32_t generation;
  string className;
  uint8_t staticRows;
  uint8_t flag1;
  uint8_t flag2;
  int32_t mPropertyTableSize;
  ObjectDefinition* nextDefinition;
  int32_t objectSize;
  ObjectMethod* methods;
  ObjectHook* hooks;
  ObjectHookInstance* hookInstances;
  ObjectMenuHandler* menuHandlers;
  ObjectInterfaceItem* interfaces;
  uint8_t isInterface;
  DefinitionMethodEntry initializer;
  DefinitionMethodEntry finalizer;
};
static_assert(offsetof(ObjectDefinition, kind) == 0, "a definition is a type descriptor");

// The head of the list of all definitions (newest first).
ObjectDefinition* DefinitionListHead();

// Builders.
InstanceVariable* ObjectDefinitionAddProperties(const PropertyRow* rows, int32_t count);
ObjectDefinition* DefinitionSetProperties(ObjectDefinition* d, InstanceVariable* list);
void ObjectDefinitionAddMethods(ObjectDefinition* d, const MemberRow* rows, int32_t count);
void ObjectDefinitionAddHooks(ObjectDefinition* d, EventRow* rows, int32_t count);
void ObjectDefinitionAddHookInstances(ObjectDefinition* d, const HookInstanceRow* rows,
                                      int32_t count);
// Adds an interface that the class implements (resolved later).
void DefinitionAddInterface(ObjectDefinition* d, ObjectDefinition* interfaceDefinition);

bool DefinitionIsInChain(const ObjectDefinition* d, const ObjectDefinition* other);
// "not TargetHasGUI", "TargetHasGUI" or "true".
string DefinitionAvailabilityCondition(const ObjectDefinition* d);

// Numbers the property-table slots of a definition and its supers.
void DefinitionNumberProperties(ObjectDefinition* d);
// Finds the routines of the interfaces of one definition; false when one
// has no implementation.
bool DefinitionResolveInterfaces(ObjectDefinition* d);
bool ResolveAllInterfaces();
bool ForEachDefinition(bool (*callback)(ObjectDefinition*, void*), void* argument);

// The root class.
ObjectDefinition* ObjectClassDefinition();
extern const ClassSpec kObjectClass;

// Userflag bits of a row's flags.
uint32_t UserFlagsFromRow(uint32_t flags, bool property);

extern "C" void RuntimeNoOp();
