// The FolderItem entry points: items made from paths, their lifetime and
// AbsolutePath.
#include "files/FolderItem.h"

#include <limits.h>
#include <unistd.h>

#include "objects/classes/DefinitionConverter.h"
#include "support/FailureReport.h"

namespace {

FolderItemObject* Fields(RuntimeObject* o) { return reinterpret_cast<FolderItemObject*>(o); }

}  // namespace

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

FolderItemImp* FolderItemImpUnixNewForApplication() {
  char path[PATH_MAX];
  ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  FolderItemImpUnix* imp = new FolderItemImpUnix(string("/"));
  imp->nativePath = n > 0 ? string(path, (int32_t)n, kEncodingUTF8) : string();
  return imp;
}

extern "C" void FolderItemDestructor(RuntimeObject* item) {
  if (!item) return;
  delete Fields(item)->mImp;
  Fields(item)->mImp = nullptr;
}

extern "C" stringStorage* fileAbsolutePathGetter(RuntimeObject* item, int32_t parameter) {
  if (!item || !Fields(item)->mImp) return nullptr;
  return Fields(item)->mImp->GetPath().ExtractStringStorage();
}
