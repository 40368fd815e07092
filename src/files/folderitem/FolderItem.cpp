// The FolderItem's lifetime and the helpers its members share.
#include "files/folderitem/FolderItem.h"

#include "files/unix/FolderItemImpUnix.h"
#include "files/unix/UnixPaths.h"
#include "objects/classes/DefinitionConverter.h"
#include "support/report/FailureReport.h"

namespace {

// An unchecked cast: callers must pass a non-null FolderItem.
FolderItemObject* Fields(RuntimeObject* o) { return reinterpret_cast<FolderItemObject*>(o); }

}  // namespace

void FolderItemImpStartFresh(FolderItemImp* imp) {
  if (imp) imp->lastError = 0;
}

RuntimeObject* FolderItemNewWithImp(FolderItemImp* imp) {
  if (!imp) return nullptr;
  FolderItemImpStartFresh(imp);
  RuntimeObject* item = DefinitionNewInstance(FolderItemClassDefinition());
  if (!item) {
    // Ownership of imp passes in even on failure, so callers can hand over a new one without
    // keeping a pointer.
    delete imp;
    return nullptr;
  }
  // Overwrites without deleting, so the new instance must not hold an imp yet.
  Fields(item)->mImp = imp;
  return item;
}

RuntimeObject* FolderItemNewLike(RuntimeObject* item, FolderItemImp* imp) {
  if (!imp) return nullptr;
  RuntimeClass* c = item ? RuntimeObjectGetClass(item) : nullptr;
  RuntimeObject* made = c ? RuntimeNewObject(c) : nullptr;
  // Falls back to a plain FolderItem when there is no item or its class yields no object.
  if (!made) return FolderItemNewWithImp(imp);
  // An imp the new object already holds is freed before being replaced; deleting null does
  // nothing.
  delete Fields(made)->mImp;
  FolderItemImpStartFresh(imp);
  Fields(made)->mImp = imp;
  return made;
}

RuntimeObject* FolderItemFromNativePath(const string& path) {
  // As a C string, a path such as "a", zero byte, "b" would end at "a" and name another file.
  if (HoldsZeroByte(path)) return nullptr;
  return FolderItemNewWithImp(new FolderItemImpUnix(path));
}

FolderItemImp* FolderItemRequireImp(RuntimeObject* item, const char* condition, int line) {
  FolderItemImp* imp = item ? Fields(item)->mImp : nullptr;
  if (!imp) QNReportAssertion(__FILE__, line, condition);
  return imp;
}

extern "C" void FolderItemDestructor(RuntimeObject* item) {
  if (!item) return;
  delete Fields(item)->mImp;
  // Cleared so that a later FolderItemGetImp answers null rather than a freed pointer.
  Fields(item)->mImp = nullptr;
}

extern "C" FolderItemImp* FolderItemGetImp(RuntimeObject* item) {
  return item ? Fields(item)->mImp : nullptr;
}
