// The ResourceFork entry points: nothing to read and nowhere to write.
#include "files/folderitem/ResourceFork.h"

extern "C" {

// Answers calls on a resource fork with fixed results: the arguments are not looked at, so null
// objects, null strings and out-of-range numbers are all accepted. The destructor goes through the
// close routine, which has nothing to release. No state is kept between calls, so they may come in
// any order and closing twice has no effect.
void ResourceForkDestructor(RuntimeObject* self) { resourceForkClose(self); }
void resourceForkClose(RuntimeObject*) {}
// A null stringStorage is the empty string here, so the caller gets an empty text and no error.
stringStorage* resourceForkResourceType(RuntimeObject*, int32_t) { return nullptr; }
stringStorage* resourceForkGetResource(RuntimeObject*, stringStorage*, int32_t) { return nullptr; }
stringStorage* resourceForkGetNamedResource(RuntimeObject*, stringStorage*, stringStorage*) {
  return nullptr;
}
// With a count of 0, a caller that loops over the resources of a type does not enter its loop and
// asks for no id or name.
int32_t resourceForkResourceCount(RuntimeObject*, stringStorage*) { return 0; }
// The same 0 comes back for any index, so it does not show that a resource exists; the count does.
int32_t resourceForkResourceID(RuntimeObject*, stringStorage*, int32_t) { return 0; }
stringStorage* resourceForkResourceName(RuntimeObject*, stringStorage*, int32_t) { return nullptr; }
void resourceForkAddResource(RuntimeObject*, stringStorage*, stringStorage*, int32_t,
                             stringStorage*) {}
void resourceForkRemoveResource(RuntimeObject*, stringStorage*, int32_t) {}
// The picture is neither locked nor stored, so the caller's reference count stays as it was.
void resourceForkAddPicture(RuntimeObject*, RuntimeObject*, int32_t, stringStorage*) {}
RuntimeObject* resourceForkGetPicture(RuntimeObject*, int32_t) { return nullptr; }
RuntimeObject* resourceForkGetNamedPicture(RuntimeObject*, stringStorage*) { return nullptr; }
RuntimeObject* resourceForkGetCicn(RuntimeObject*, int32_t) { return nullptr; }
RuntimeObject* resourceForkGetIcl(RuntimeObject*, int32_t) { return nullptr; }
RuntimeObject* resourceForkGetIcs(RuntimeObject*, int32_t) { return nullptr; }
RuntimeObject* resourceForkGetCursor(RuntimeObject*, int32_t) { return nullptr; }
RuntimeObject* resourceForkGetSound(RuntimeObject*, int32_t) { return nullptr; }
// The 0 given here may be passed to resourceForkReleaseHandle, which ignores its argument, so
// paired calls stay balanced.
int32_t resourceForkGetHandle(RuntimeObject*, stringStorage*, int32_t) { return 0; }
void resourceForkReleaseHandle(RuntimeObject*, int32_t) {}
int32_t resourceForkTypeCount(RuntimeObject*) { return 0; }

bool resourceForkGetLocked(RuntimeObject*, stringStorage*, int32_t) { return false; }
// The value is dropped: setting true and then reading the attribute still gives false.
void resourceForkSetLocked(RuntimeObject*, stringStorage*, int32_t, bool) {}
bool resourceForkGetProtected(RuntimeObject*, stringStorage*, int32_t) { return false; }
void resourceForkSetProtected(RuntimeObject*, stringStorage*, int32_t, bool) {}
bool resourceForkGetPreload(RuntimeObject*, stringStorage*, int32_t) { return false; }
void resourceForkSetPreload(RuntimeObject*, stringStorage*, int32_t, bool) {}
bool resourceForkGetPurgeable(RuntimeObject*, stringStorage*, int32_t) { return false; }
void resourceForkSetPurgeable(RuntimeObject*, stringStorage*, int32_t, bool) {}
bool resourceForkGetSysHeap(RuntimeObject*, stringStorage*, int32_t) { return false; }
void resourceForkSetSysHeap(RuntimeObject*, stringStorage*, int32_t, bool) {}

}  // extern "C"
