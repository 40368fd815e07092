// The FolderItem class: an object that names a file or folder through its
// one field, the owned file-system side. (Placeholder until the files layer
// exists: made from paths, with its AbsolutePath.)
#pragma once
#include <stddef.h>

#include "files/FolderItemImp.h"
#include "objects/RuntimeObject.h"
#include "objects/classes/ObjectDefinition.h"

struct FolderItemObject {
  RuntimeObject header;
  FolderItemImp* mImp;  // owned
};
static_assert(offsetof(FolderItemObject, mImp) == 24, "the file-system side follows the header");

ObjectDefinition* FolderItemClassDefinition();
// A new FolderItem (one reference, the caller's) that owns imp.
RuntimeObject* FolderItemNewWithImp(FolderItemImp* imp);
// A new FolderItem for the path (see FolderItemImpUnix).
RuntimeObject* FolderItemFromNativePath(const string& path);
// The executable's own file-system side (a new item).
FolderItemImp* FolderItemImpUnixNewForApplication();

extern "C" {
void FolderItemDestructor(RuntimeObject* item);
stringStorage* fileAbsolutePathGetter(RuntimeObject* item, int32_t parameter);
}
