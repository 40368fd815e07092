// The FolderItem entry points: items made from paths, their lifetime,
// AbsolutePath and the file-system side.
#include "files/FolderItem.h"

#include "files/unix/FolderItemImpUnix.h"
#include "objects/classes/DefinitionConverter.h"

namespace {

FolderItemObject* Fields(RuntimeObject* o) { return reinterpret_cast<FolderItemObject*>(o); }

}  // namespace

// Takes over imp even on failure: it is deleted when no object can be made, so the caller must not
// delete it again.
RuntimeObject* FolderItemNewWithImp(FolderItemImp* imp) {
  RuntimeObject* item = DefinitionNewInstance(FolderItemClassDefinition());
  if (!item) {
    delete imp;
    return nullptr;
  }
  Fields(item)->mImp = imp;
  return item;
}

RuntimeObject* FolderItemFromNativePath(const string& path) {
  return FolderItemNewWithImp(new FolderItemImpUnix(path));
}

extern "C" void FolderItemDestructor(RuntimeObject* item) {
  if (!item) return;
  delete Fields(item)->mImp;
  // Cleared so that the getter and FolderItemGetImp then find null instead of a deleted object.
  Fields(item)->mImp = nullptr;
}

extern "C" stringStorage* fileAbsolutePathGetter(RuntimeObject* item, int32_t parameter) {
  if (!item || !Fields(item)->mImp) return nullptr;
  return Fields(item)->mImp->GetPath().ExtractStringStorage();
}

extern "C" FolderItemImp* FolderItemGetImp(RuntimeObject* item) {
  return item ? Fields(item)->mImp : nullptr;
}

extern "C" RuntimeObject* FolderItemFromPath(const char* path) {
  // Must start as false, because the constructor writes the flag only when stat fails.
  bool failed = false;
  FolderItemImp* imp = new FolderItemImpUnix(string(path), &failed);
  if (failed) {
    delete imp;
    return nullptr;
  }
  FolderItemImp* resolved = imp->ResolveAlias();
  // A null result or imp itself keeps the original; only a different object replaces it, and the
  // original is then deleted.
  if (resolved && resolved != imp) {
    delete imp;
    imp = resolved;
  }
  return FolderItemNewWithImp(imp);
}
