// The FolderItem members that name other items and act on the file: items
// of a folder, delete, create, launch, copy, move, permissions, and the
// resource forks this platform has none of.
#include "files/folderitem/FolderItem.h"
#include "files/folderitem/Permissions.h"
#include "objects/exceptions/ExceptionRaise.h"

namespace {

// The resolve flag that GetChild takes.
enum { kResolveAliases = 64 };

// Serves the members that reach other items or change the file itself. Most go through this
// helper, which fetches the file-system side and gives null when the item has none; the call is
// then dropped or answers nil. Items found in a folder are wrapped by FolderItemNewLike, which
// also receives the item asked. The line number is passed in so that it names the calling routine,
// not the helper.
FolderItemImp* Require(RuntimeObject* self, int line) {
  return FolderItemRequireImp(self, "entry->mImp", line);
}

// Item(1) asks the file-system side for index 0. The index is not checked here, so zero arrives
// there as -1.
RuntimeObject* ItemAt(RuntimeObject* self, int32_t index, bool resolve, int line) {
  FolderItemImp* imp = Require(self, line);
  // The dialect counts from 1.
  return imp ? FolderItemNewLike(self, imp->GetItem(index - 1, resolve)) : nullptr;
}

// The flags are kResolveAliases for Child and 0 for TrueChild; that is the whole difference
// between the two.
RuntimeObject* ChildNamed(RuntimeObject* self, stringStorage* name, int32_t flags, int line) {
  FolderItemImp* imp = Require(self, line);
  return imp ? FolderItemNewLike(self, imp->GetChild(string(name), flags)) : nullptr;
}

}  // namespace

extern "C" {

RuntimeObject* FolderItemItem(RuntimeObject* self, int32_t index) {
  return ItemAt(self, index, true, __LINE__);
}

RuntimeObject* FolderItemTrueItem(RuntimeObject* self, int32_t index) {
  return ItemAt(self, index, false, __LINE__);
}

RuntimeObject* FolderChild(RuntimeObject* self, stringStorage* name) {
  return ChildNamed(self, name, kResolveAliases, __LINE__);
}

RuntimeObject* FolderTrueChild(RuntimeObject* self, stringStorage* name) {
  return ChildNamed(self, name, 0, __LINE__);
}

void FolderItemDelete(RuntimeObject* self) {
  if (FolderItemImp* imp = Require(self, __LINE__)) imp->Delete();
}

void FolderItemCreateAsFolder(RuntimeObject* self) {
  if (FolderItemImp* imp = Require(self, __LINE__)) imp->CreateAsFolder();
}

void FolderItemLaunch(RuntimeObject* self, bool activate) {
  // Launching without parameters is the same operation with empty parameter text.
  if (FolderItemImp* imp = Require(self, __LINE__)) imp->Launch(string(""), activate);
}

void FolderItemLaunchWithParameters(RuntimeObject* self, stringStorage* parameters, bool activate) {
  if (FolderItemImp* imp = Require(self, __LINE__)) imp->Launch(string(parameters), activate);
}

void FolderItemCopyFileTo(RuntimeObject* self, RuntimeObject* destination) {
  // A nil destination raises an exception before either file-system side is fetched.
  if (!destination) {
    RuntimeRaiseNilObjectException();
    return;
  }
  FolderItemImp* imp = Require(self, __LINE__);
  FolderItemImp* to = FolderItemRequireImp(destination, "destination->mImp", __LINE__);
  // Both sides must exist, or nothing is copied.
  if (imp && to) imp->CopyFileTo(to);
}

void FolderItemMoveFileTo(RuntimeObject* self, RuntimeObject* destination) {
  if (!destination) {
    RuntimeRaiseNilObjectException();
    return;
  }
  FolderItemImp* imp = Require(self, __LINE__);
  FolderItemImp* to = FolderItemRequireImp(destination, "destination->mImp", __LINE__);
  if (imp && to) imp->MoveFileTo(to);
}

void FolderItemImpMakeFileExecutable(RuntimeObject* self) {
  if (FolderItemImp* imp = FolderItemRequireImp(self, "obj->mImp", __LINE__)) imp->MakeExecutable();
}

// Uses FolderItemGetImp, not the helper above: an item without a file-system side answers 0, and
// the setters below leave it alone.
int32_t FolderItemGetPermissions(RuntimeObject* self) {
  FolderItemImp* imp = FolderItemGetImp(self);
  return imp ? imp->GetPermissions() : 0;
}

void FolderItemSetPermissionsInteger(RuntimeObject* self, int32_t mode) {
  if (FolderItemImp* imp = FolderItemGetImp(self)) imp->SetPermissions(mode);
}

void FolderItemSetPermissionsClass(RuntimeObject* self, RuntimeObject* permissions) {
  if (!permissions) {
    RuntimeRaiseNilObjectException();
    return;
  }
  // The mode is read straight from the object's memory, so the argument must be a Permissions
  // object; the type in the method row states this.
  if (FolderItemImp* imp = FolderItemGetImp(self))
    imp->SetPermissions(reinterpret_cast<PermissionsObject*>(permissions)->mode);
}

// Both resource fork members answer nil whatever they are given.
RuntimeObject* folderOpenResourceFork(RuntimeObject*) { return nullptr; }

RuntimeObject* folderCreateResourceFork(RuntimeObject*, stringStorage*) { return nullptr; }

}  // extern "C"
