// The Permissions entry points.
#include "files/folderitem/Permissions.h"

namespace {

// Keeps a set of mode bits in one field of the object and tests or changes them by masks the
// callers pass; a null object reads as false and ignores changes.
PermissionsObject* Fields(RuntimeObject* o) { return reinterpret_cast<PermissionsObject*>(o); }

}  // namespace

extern "C" {

void PermissionsInitializer(RuntimeObject* self) {
  if (self) Fields(self)->mode = 0;
}

void PermissionsCtor(RuntimeObject* self, int32_t mode) {
  if (self) Fields(self)->mode = mode;
}

bool PermissionsGetter(RuntimeObject* self, int32_t bits) {
  // A mask of several bits needs them all: mode 0x180 with bits 0x1C0 leaves 0x180, so the answer
  // is false. A mask of 0 is true for a non-null object.
  return self && (Fields(self)->mode & bits) == bits;
}

void PermissionsSetter(RuntimeObject* self, int32_t bits, bool on) {
  if (!self) return;
  if (on) Fields(self)->mode |= bits;
  else Fields(self)->mode &= ~bits;
}

}  // extern "C"
