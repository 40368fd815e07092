// ObjectCursor: turns a subclass's "NextObject" event into a lazily filled
// sequence that can be read by index and counted, asking the subclass for
// each object only once.
#pragma once
#include <stdint.h>

#include "objects/core/RuntimeObject.h"
#include "objects/classes/Events.h"
#include "objects/classes/ObjectDefinition.h"
#include "support/containers/SimpleVector.h"

struct ObjectCursorInstance {
  RuntimeObject header;
  SimpleVector<RuntimeObject*>* received;  // owned; one reference per element
  int32_t exhausted;                       // 1 once the event gave nil or is not handled
};
static_assert(sizeof(ObjectCursorInstance) == 32, "ObjectCursor's instance size");

ObjectDefinition* ObjectCursorClassDefinition();
extern const ClassSpec kObjectCursorClass;

// The events a subclass implements: NextObject hands out the next object
// (nil at the end); the others are declared for the subclasses' use.
inline Event<RuntimeObject*(RuntimeObject*)> ObjectCursorNextObjectEvent{
    ObjectCursorClassDefinition, "NextObject", "", kRowConsoleSafe};
inline Event<bool(RuntimeObject*)> ObjectCursorRemoveEvent{ObjectCursorClassDefinition, "Remove",
                                                           "", kRowConsoleSafe};
inline Event<int32_t(RuntimeObject*)> ObjectCursorPropertyCountEvent{
    ObjectCursorClassDefinition, "PropertyCount", "", kRowConsoleSafe};
inline Event<stringStorage*(RuntimeObject*)> ObjectCursorPropertyNameEvent{
    ObjectCursorClassDefinition, "PropertyName", "", kRowConsoleSafe};
inline Event<stringStorage*(RuntimeObject*)> ObjectCursorGetPropertyValueEvent{
    ObjectCursorClassDefinition, "GetPropertyValue", "", kRowConsoleSafe};

extern "C" {
void objectCursorConstructor(RuntimeObject* self);
void objectCursorDestructor(RuntimeObject* self);
// The next object (one reference for the caller), or nil at the end.
RuntimeObject* objectCursorNextObject(RuntimeObject* self);
// The object at a 1-based index (one reference for the caller), or nil.
RuntimeObject* objectCursorGetItem(RuntimeObject* self, int32_t index);
// The number of objects in the whole sequence.
int32_t objectCursorCountGetter(RuntimeObject* self);
}
