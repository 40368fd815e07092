// Weak references: a slot that names an object without holding a
// reference to it, and that the object's end sets to null. For records
// that must point at an object without keeping it alive (a binder's source
// and destination, which would otherwise hold each other through the
// source's receiver list for good).
#pragma once
#include <stdint.h>

#include "objects/core/ObjectRecords.h"

// Points the slot at the object (or at nothing) and drops what it named
// before; from then on the object's end, as soon as its destruction
// starts, sets the slot to null. A slot must be cleared (set to null)
// before its own memory goes.
void RuntimeWeakSet(RuntimeObject** slot, RuntimeObject* object);

// Objects named by a weak slot, so that the common release, which frees
// an object without asking, asks only while there are any.
extern uint32_t gRuntimeWeaklyNamedObjects;
// Sets every slot that names the object to null (the object's end). Every
// object's end asks, and almost always no slot exists at all: the answer
// is then one test at the caller, without a call.
void RuntimeWeakSlotsEnd(RuntimeObject* object);
inline void RuntimeWeakObjectEnds(RuntimeObject* object) {
  if (gRuntimeWeaklyNamedObjects) RuntimeWeakSlotsEnd(object);
}
