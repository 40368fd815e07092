// Permissions: a value object over Unix file mode bits, each bit readable
// and settable by name.
#pragma once
#include <stddef.h>
#include <stdint.h>

#include "objects/core/RuntimeObject.h"
#include "objects/classes/ObjectDefinition.h"

struct PermissionsObject {
  RuntimeObject header;
  int32_t mode;
};
static_assert(offsetof(PermissionsObject, mode) == 24, "the mode follows the header");

ObjectDefinition* PermissionsClassDefinition();
extern const ClassSpec kPermissionsClass;

extern "C" {
void PermissionsInitializer(RuntimeObject* self);
void PermissionsCtor(RuntimeObject* self, int32_t mode);
// True when every bit of bits is set.
bool PermissionsGetter(RuntimeObject* self, int32_t bits);
void PermissionsSetter(RuntimeObject* self, int32_t bits, bool on);
}
