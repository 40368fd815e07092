// The operations compiled code calls on objects and run-time classes; the
// records themselves (fixed layouts shared with compiled code) are in
// objects/core/ObjectRecords.h.
#pragma once
#include <stddef.h>
#include <stdint.h>
#include "objects/core/ObjectRecords.h"
#include "support/strings/String.h"

constexpr int32_t kRuntimeClassFixedSize = QN_RUNTIME_CLASS_FIXED_SIZE;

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
void RuntimeRunInitializers(RuntimeClass* c, RuntimeObject* o);
void RuntimeLiveObjectListAdd(RuntimeObject* o);
void RuntimeLiveObjectListRemove(RuntimeObject* o);
RuntimeObject* RuntimeFirstLiveObject();
uint32_t RuntimeLiveObjectCount();
// Grows with every change of the live-object list, so that a position
// remembered in it can be checked before it is used again.
uint32_t RuntimeLiveObjectListChanges();
void RuntimeSetObjectDestroyedHook(ObjectRoutine hook);
RuntimeClass* RuntimeObjectGetClass(RuntimeObject* o);
void RuntimeSuspendTimers();
void RuntimeResumeTimers();
bool RuntimeTimersSuspended();

// Whether c is a class record that RuntimeNewClass made. Compiled code
// working with the holes of a damaged link may hand anything over as a
// class; only these records may be read as one.
bool RuntimeIsKnownClass(const RuntimeClass* c);

// The global class list (newest first).
RuntimeClass* RuntimeClassListHead();
