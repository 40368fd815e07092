// A file or folder inside a virtual volume. The item does not hold its own
// idnum: it names the child of a folder, so it can stand for an item that
// does not exist yet, and it finds the item again at every operation. The
// root names itself. Each item holds its VirtualVolume object locked.
#pragma once
#include "files/imp/FolderItemImp.h"
#include "files/volumes/VHFSVolume.h"
#include "objects/core/ObjectRef.h"

class FolderItemImpVirtual : public FolderItemImp {
 public:
  // The root of the volume the object holds; the ref must be the root's
  // (anything else is reported).
  FolderItemImpVirtual(RuntimeObject* volumeObject, const VHFSRef& rootRef);
  // The child of folder that bears name.
  FolderItemImpVirtual(const ObjectRef& volumeObject, const VHFSRef& folder, const string& name);

  FolderItemImp& Assign(const FolderItemImp& other) override;
  FolderItemImp* Clone() const override;
  bool Exists() override;
  bool IsDirectory() override;
  bool IsVirtual() const override { return true; }
  string GetName() override { return mName; }
  bool SetName(const string& name) override;
  string GetPath() override;
  string GetType() override;
  uint32_t GetMacType() override;
  bool SetMacType(uint32_t code) override;
  double GetCreationDate() override;
  bool SetCreationDate(double date) override;
  double GetModificationDate() override;
  bool SetModificationDate(double date) override;
  int32_t GetDirID() override;
  int32_t GetLength() override;
  bool SetLength(int32_t length) override;
  RandomAccessMechanism* OpenStream(bool dataFork, bool writable) override;
  FolderItemImp* GetParent() override;
  int32_t GetCount() override;
  FolderItemImp* GetItem(int32_t index, bool resolveAlias) override;
  FolderItemImp* GetChild(const string& name, int32_t flags) override;
  bool CreateAsFolder() override;
  RandomAccessMechanism* CreateFile(const string& typeName) override;
  bool Delete() override;
  bool MoveFileTo(FolderItemImp* destination) override;

  RuntimeObject* VolumeObject() const { return mVolumeObject.Get(); }

 private:
  FolderItemImpVirtual() = default;
  VHFSVolume* Volume() const;
  // The item's ref; type 0 when it does not exist.
  VHFSRef Resolve();
  // The existing item when it is not a folder; type 0 otherwise.
  VHFSRef ResolveFile();
  bool SetDate(double date, bool creation);
  // Whether the item with this idnum is folder or holds it.
  bool HoldsFolder(uint32_t idnum, VHFSRef folder);
  bool MoveWithin(FolderItemImpVirtual* destination);

  ObjectRef mVolumeObject;
  string mName;
  VHFSRef mFolder;
  bool mIsRoot = false;
};
