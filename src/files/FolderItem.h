// The FolderItem class: an object that names a file or folder through its
// one field, the owned file-system side (files/imp/FolderItemImp.h). Made
// from paths, with its AbsolutePath; the rest of the class forwards to the
// same side.
#pragma once
#include <stddef.h>

#include "files/imp/FolderItemImp.h"
#include "objects/RuntimeObject.h"
#include "objects/classes/ObjectDefinition.h"

struct FolderItemObject {
  RuntimeObject header;
  FolderItemImp* mImp;  // owned
};
static_assert(offsetof(FolderItemObject, mImp) == 24, "the file-system side follows the header");

ObjectDefinition* FolderItemClassDefinition();
extern const ClassSpec kFolderItemClass;
// A new FolderItem (one reference, the caller's) that owns imp.
RuntimeObject* FolderItemNewWithImp(FolderItemImp* imp);
// A new FolderItem for the path, a relative one under the application's
// folder (see FolderItemImpUnix).
RuntimeObject* FolderItemFromNativePath(const string& path);

extern "C" {
void FolderItemDestructor(RuntimeObject* item);
stringStorage* fileAbsolutePathGetter(RuntimeObject* item, int32_t parameter);
// The file-system side of a FolderItem (owned by the item); null for nil.
FolderItemImp* FolderItemGetImp(RuntimeObject* item);
// A new FolderItem from a zero-terminated native path, links resolved; nil
// when the path cannot be examined (for another reason than its absence).
RuntimeObject* FolderItemFromPath(const char* path);
}
