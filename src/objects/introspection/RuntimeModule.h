// The dialect's Runtime module: the application's view of its own heap
// (how many objects live, each one's class, reference count and ID, and
// the pooled memory in use). One instance, made on first use.
#pragma once
#include <stdint.h>

#include "objects/core/RuntimeObject.h"
#include "objects/classes/ObjectDefinition.h"

struct RuntimeModuleInstance {
  RuntimeObject header;
  int32_t unused;
};
static_assert(sizeof(RuntimeModuleInstance) == 28, "the Runtime module's instance size");

// The fixed number mixed into object IDs.
constexpr uint32_t kRuntimeObjectIDMix = 0x5A3C96E1u;

ObjectDefinition* RuntimeModuleClassDefinition();
extern const ClassSpec kRuntimeModuleClass;

extern "C" {
// The module instance, one reference for the caller; made when there is
// none.
RuntimeObject* RuntimeDebugInstance();
// The finalizer: forgets the instance when it is the one going. Answers the
// instance it had.
RuntimeObject* RuntimeDebugDestructor(RuntimeObject* object);
// Live objects other than self.
int32_t RuntimeDebugObjectCount(RuntimeObject* self);
// Of the object at index (0-based, self left out); 0 or nil when none.
int32_t RuntimeDebugObjectID(RuntimeObject* self, int32_t index);
stringStorage* RuntimeDebugObjectClass(RuntimeObject* self, int32_t index);
int32_t RuntimeDebugObjectRefs(RuntimeObject* self, int32_t index);
}

// The live object at index, self left out, or null. Sequential indexes
// cost one step each.
RuntimeObject* RuntimeDebugObjectAt(RuntimeObject* self, int32_t index);
