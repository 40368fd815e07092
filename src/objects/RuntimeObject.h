// The object header, the run-time class record and the operations compiled
// code calls on them. Both records are read and written by compiled code at
// fixed offsets, so their layouts are part of the interface.
#pragma once
#include <stddef.h>
#include <stdint.h>
#include "support/String.h"

struct RuntimeClass;

// Two words of a method, member or interface-method table.
struct MethodEntry {
  void* routine;
  stringStorage* text;  // signature text; may be null
};

// Two words of an event-handler table.
struct EventEntry {
  void* handler;        // null when the class (or object) has no handler
  stringStorage* name;  // the event's name
};

// Four words of a property table.
struct PropertyEntry {
  stringStorage* text;  // name "%" type code "%"
  int32_t parameter;    // field offset for the generic accessors
  void* getter;
  void* setter;         // null for a read-only property
};

// Three words of an interface row.
struct InterfaceRow {
  RuntimeClass* interfaceClass;
  int32_t methodCount;
  MethodEntry* methodTable;
};

// Six words at the start of every object; the instance size of a class
// counts them.
struct RuntimeObject {
  MethodEntry* methodTable;
  RuntimeClass* runtimeClass;
  EventEntry* eventHandlers;
  int32_t refCount;  // 0: not counted (being destroyed)
  RuntimeObject* prevLive;
  RuntimeObject* nextLive;
};

typedef void (*ObjectRoutine)(RuntimeObject*);

struct RuntimeClass {
  RuntimeClass* superClass;
  stringStorage* className;
  RuntimeClass* nextClass;
  int32_t instanceSize;
  int32_t isAnInterface;
  ObjectRoutine initializer;
  ObjectRoutine destructor;
  ObjectRoutine finalizer;
  int32_t methodCount;
  MethodEntry* methodTable;
  int32_t eventCount;
  EventEntry* eventTable;
  int32_t memberCount;
  MethodEntry* memberTable;
  int32_t propertyCount;
  PropertyEntry* propertyTable;
  int32_t interfaceCount;
  InterfaceRow interfaces[1];  // interfaceCount rows; the tables follow them
};

static_assert(sizeof(MethodEntry) == 8 && sizeof(EventEntry) == 8, "two-word table entries");
static_assert(sizeof(PropertyEntry) == 16, "property entries are four words");
static_assert(sizeof(InterfaceRow) == 12, "interface rows are three words");
static_assert(sizeof(RuntimeObject) == 24, "the object header is six words");
static_assert(offsetof(RuntimeObject, methodTable) == 0, "object header layout");
static_assert(offsetof(RuntimeObject, runtimeClass) == 4, "object header layout");
static_assert(offsetof(RuntimeObject, eventHandlers) == 8, "object header layout");
static_assert(offsetof(RuntimeObject, refCount) == 12, "object header layout");
static_assert(offsetof(RuntimeObject, prevLive) == 16, "object header layout");
static_assert(offsetof(RuntimeObject, nextLive) == 20, "object header layout");
static_assert(offsetof(RuntimeClass, superClass) == 0, "class record layout");
static_assert(offsetof(RuntimeClass, className) == 4, "class record layout");
static_assert(offsetof(RuntimeClass, nextClass) == 8, "class record layout");
static_assert(offsetof(RuntimeClass, instanceSize) == 12, "class record layout");
static_assert(offsetof(RuntimeClass, isAnInterface) == 16, "class record layout");
static_assert(offsetof(RuntimeClass, initializer) == 20, "class record layout");
static_assert(offsetof(RuntimeClass, destructor) == 24, "class record layout");
static_assert(offsetof(RuntimeClass, finalizer) == 28, "class record layout");
static_assert(offsetof(RuntimeClass, methodCount) == 32, "class record layout");
static_assert(offsetof(RuntimeClass, methodTable) == 36, "class record layout");
static_assert(offsetof(RuntimeClass, eventCount) == 40, "class record layout");
static_assert(offsetof(RuntimeClass, eventTable) == 44, "class record layout");
static_assert(offsetof(RuntimeClass, memberCount) == 48, "class record layout");
static_assert(offsetof(RuntimeClass, memberTable) == 52, "class record layout");
static_assert(offsetof(RuntimeClass, propertyCount) == 56, "class record layout");
static_assert(offsetof(RuntimeClass, propertyTable) == 60, "class record layout");
static_assert(offsetof(RuntimeClass, interfaceCount) == 64, "class record layout");
static_assert(offsetof(RuntimeClass, interfaces) == 68, "class record layout");

// Bytes of a class record before its interface rows; the rows and then the
// method, event, member and property tables follow in the same block.
constexpr int32_t kRuntimeClassFixedSize = 68;

extern "C" {
// Objects and their lifetime.
RuntimeObject* RuntimeNewObject(RuntimeClass* c);
RuntimeObject* CreateInstance(RuntimeClass* c);
void RuntimeLockObject(RuntimeObject* o);
void RuntimeUnlockObject(RuntimeObject* o);
void RuntimeLockUnlockObjects(RuntimeObject* newObject, RuntimeObject* oldObject);

// Run-time classes and class tests.
RuntimeClass* RuntimeNewClass(RuntimeClass* base, int32_t methodCount, int32_t interfaceCount,
                              int32_t eventCount, int32_t memberCount, int32_t propertyCount);
MethodEntry* RuntimeNewVtable(int32_t count);
// 1 or 0 in the whole register: compiled code may test either the low byte
// or the word.
int32_t RuntimeObjectIsa(RuntimeObject* o, RuntimeClass* c);
RuntimeObject* RuntimeCheckCast(RuntimeObject* o, RuntimeClass* c);
MethodEntry* RuntimeLookupInterfaceVtable(RuntimeObject* o, RuntimeClass* interfaceClass);

// Numeric conversions of compiled code.
double RuntimeUIntToFloat(uint32_t v);
double RuntimeIntToFloat(int32_t v);
uint32_t RuntimeFloatToUInt(double v);
int32_t RuntimeFloatToInt(double v);
}

// Lifetime internals (the runtime's own callers).
void RuntimeDestroyObject(RuntimeObject* o);
void RuntimeFreeObject(RuntimeObject* o);
void RuntimeRunInitializers(RuntimeClass* c, RuntimeObject* o);
void RuntimeLiveObjectListAdd(RuntimeObject* o);
void RuntimeLiveObjectListRemove(RuntimeObject* o);
RuntimeObject* RuntimeFirstLiveObject();
uint32_t RuntimeLiveObjectCount();
void RuntimeSetObjectDestroyedHook(ObjectRoutine hook);
RuntimeClass* RuntimeObjectGetClass(RuntimeObject* o);
void RuntimeSuspendTimers();
void RuntimeResumeTimers();
bool RuntimeTimersSuspended();

// The global class list (newest first).
RuntimeClass* RuntimeClassListHead();
void RuntimeSetClassListHead(RuntimeClass* c);
