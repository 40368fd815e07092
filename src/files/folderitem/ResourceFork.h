// ResourceFork: files on this platform have no resource forks, so the class
// has its full member list and every member does nothing: queries answer 0,
// false, nil or the empty string, changes are ignored.
#pragma once
#include <stdint.h>

#include "objects/core/RuntimeObject.h"
#include "objects/classes/ObjectDefinition.h"

// Declares the C entry points of a class whose members have no effect, along with the description
// that binds them to names. The runtime reaches the routines through that description, so a
// signature here, its definition and its row in the class table have to change together. The
// object comes first in each routine, followed by the arguments in the order the table lists them.
ObjectDefinition* ResourceForkClassDefinition();
// The extern declaration has to be seen before the constexpr definition: a namespace-scope
// constexpr object would otherwise have internal linkage, and other sources could not link to it.
extern const ClassSpec kResourceForkClass;

extern "C" {
// Bound as the class's finalizer, not as a method, so it is separate from the Close that programs
// call.
void ResourceForkDestructor(RuntimeObject* self);
void resourceForkClose(RuntimeObject* self);
// The index is a position among the types, whereas an id, as in resourceForkGetResource, names one
// resource within a type.
stringStorage* resourceForkResourceType(RuntimeObject* self, int32_t index);
stringStorage* resourceForkGetResource(RuntimeObject* self, stringStorage* type, int32_t id);
stringStorage* resourceForkGetNamedResource(RuntimeObject* self, stringStorage* type,
                                            stringStorage* name);
int32_t resourceForkResourceCount(RuntimeObject* self, stringStorage* type);
// Turns a position within a type into an id, the number that resourceForkResourceName and
// resourceForkGetResource take.
int32_t resourceForkResourceID(RuntimeObject* self, stringStorage* type, int32_t index);
stringStorage* resourceForkResourceName(RuntimeObject* self, stringStorage* type, int32_t id);
void resourceForkAddResource(RuntimeObject* self, stringStorage* data, stringStorage* type,
                             int32_t id, stringStorage* name);
void resourceForkRemoveResource(RuntimeObject* self, stringStorage* type, int32_t id);
void resourceForkAddPicture(RuntimeObject* self, RuntimeObject* picture, int32_t id,
                            stringStorage* name);
RuntimeObject* resourceForkGetPicture(RuntimeObject* self, int32_t id);
RuntimeObject* resourceForkGetNamedPicture(RuntimeObject* self, stringStorage* name);
RuntimeObject* resourceForkGetCicn(RuntimeObject* self, int32_t id);
RuntimeObject* resourceForkGetIcl(RuntimeObject* self, int32_t id);
RuntimeObject* resourceForkGetIcs(RuntimeObject* self, int32_t id);
RuntimeObject* resourceForkGetCursor(RuntimeObject* self, int32_t id);
RuntimeObject* resourceForkGetSound(RuntimeObject* self, int32_t id);
// The handle is a plain 32-bit integer, not an object, so it carries no reference count.
int32_t resourceForkGetHandle(RuntimeObject* self, stringStorage* type, int32_t id);
void resourceForkReleaseHandle(RuntimeObject* self, int32_t handle);
// Listed in the class description as an entry point and not among the methods, so it has no method
// name there.
int32_t resourceForkTypeCount(RuntimeObject* self);
// The attribute properties (two parameters: type and id): always false,
// and setting them changes nothing.
bool resourceForkGetLocked(RuntimeObject* self, stringStorage* type, int32_t id);
// The assigned value comes last, after the same type and id that the getter takes; the other
// attribute setters follow this order too.
void resourceForkSetLocked(RuntimeObject* self, stringStorage* type, int32_t id, bool value);
bool resourceForkGetProtected(RuntimeObject* self, stringStorage* type, int32_t id);
void resourceForkSetProtected(RuntimeObject* self, stringStorage* type, int32_t id, bool value);
bool resourceForkGetPreload(RuntimeObject* self, stringStorage* type, int32_t id);
void resourceForkSetPreload(RuntimeObject* self, stringStorage* type, int32_t id, bool value);
bool resourceForkGetPurgeable(RuntimeObject* self, stringStorage* type, int32_t id);
void resourceForkSetPurgeable(RuntimeObject* self, stringStorage* type, int32_t id, bool value);
bool resourceForkGetSysHeap(RuntimeObject* self, stringStorage* type, int32_t id);
void resourceForkSetSysHeap(RuntimeObject* self, stringStorage* type, int32_t id, bool value);
}
