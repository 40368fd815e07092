// The dialect's Collection: an ordered list of variant values, each with
// an optional text key, addressed by a 1-based position or by key (found by
// a linear, case-blind search). CollectionElement is registered alongside
// without members.
#pragma once
#include <stddef.h>
#include <stdint.h>

#include "objects/core/RuntimeObject.h"
#include "objects/classes/ObjectDefinition.h"
#include "support/containers/DynamicArray.h"

struct CollectionObject {
  RuntimeObject header;
  DynamicArray* list;  // of CollectionItem pointers; made by the first Add
};
static_assert(offsetof(CollectionObject, list) == 24, "Collection layout");
static_assert(sizeof(CollectionObject) == 28, "Collection instance size");

ObjectDefinition* CollectionClassDefinition();
ObjectDefinition* CollectionElementClassDefinition();
extern const ClassSpec kCollectionClass, kCollectionElementClass;

extern "C" {
void collectionDestructor(RuntimeObject* self);
int32_t collectionCount(RuntimeObject* self, int32_t unused);
// Values are answered with one reference for the caller. A position
// outside 1 .. Count raises OutOfBoundsException; a missing key answers
// nil, and removing one does nothing.
RuntimeObject* collectionIdxItem(RuntimeObject* self, int32_t index);
RuntimeObject* collectionItem(RuntimeObject* self, stringStorage* key);
void collectionAdd(RuntimeObject* self, RuntimeObject* value, stringStorage* key);
void collectionIdxRemove(RuntimeObject* self, int32_t index);
void collectionKeyRemove(RuntimeObject* self, stringStorage* key);
RuntimeClass* RuntimeLookupCollectionClass();
}
