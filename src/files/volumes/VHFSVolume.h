// The hierarchical layer of a virtual volume: named folders and files over
// the numbered files of a VFSVolume. Every item is one volume file whose
// idnum is its identity; its first 256 bytes hold size, type, parent,
// dates and name, and the rest a folder's list of children or a file's
// data (files/volumes/VolumeFormat.h). Every operation opens the items it
// touches and closes them before it returns; only a VFile keeps one open.
#pragma once
#include <stdint.h>

#include <memory>
#include <vector>

#include "files/volumes/VFSVolume.h"
#include "support/strings/String.h"

class RandomAccessMechanism;
class VFile;

// An item of the volume, passed by value. Type 0: there is no such item.
struct VHFSRef {
  uint32_t idnum = 0;
  string name;
  uint32_t type = 0;
};

struct VHFSItemInfo {
  double creationDate = 0;  // seconds since 1 January 1904
  double modificationDate = 0;
  double length = 0;
};

class VHFSVolume {
 public:
  // A new volume with its root folder "/" written onto the stream. Null
  // only without a stream; a volume whose writing failed is invalid.
  static std::unique_ptr<VHFSVolume> Create(RandomAccessMechanism* stream, bool ownsStream);
  // The volume in the stream; IsValid tells whether it is one.
  static std::unique_ptr<VHFSVolume> Open(RandomAccessMechanism* stream, bool ownsStream);

  bool IsValid() const { return mCore && mCore->IsValid(); }
  void Flush();

  VHFSRef RootRef();
  // Fills name and type from the item's idnum; false (the ref unchanged)
  // when the item cannot be read.
  bool ReadRef(VHFSRef* ioRef);
  // The folder that holds the item; an empty ref for the root.
  VHFSRef ParentRef(const VHFSRef& ref);
  // Zeros when the item cannot be read.
  VHFSItemInfo GetInfo(const VHFSRef& ref);
  bool SetInfo(const VHFSRef& ref, const VHFSItemInfo& info);
  bool ListChildren(const VHFSRef& folder, std::vector<VHFSRef>* children);

  VHFSRef CreateItem(const VHFSRef& parent, const string& name, uint32_t type);
  VHFSRef CreateFolder(const VHFSRef& parent, const string& name);
  bool AddChild(const VHFSRef& child, const VHFSRef& parent);
  bool RemoveChild(const VHFSRef& child, const VHFSRef& parent);
  bool DeleteItem(const VHFSRef& ref);
  // Refused, changing nothing, when the new parent is the item or lies
  // below it, or already holds an item of that name.
  bool MoveItem(const VHFSRef& ref, const VHFSRef& newParent);
  // The ref's name becomes the name cut to 223 bytes.
  bool RenameItem(VHFSRef* ref, const string& name);
  bool SetItemType(VHFSRef* ref, uint32_t type);
  // The file's data as a stream, owned by the caller, who must close or
  // delete it before the volume goes. Null for a folder.
  VFile* OpenItemStream(const VHFSRef& ref);

 private:
  explicit VHFSVolume(std::unique_ptr<VFSVolume> core) : mCore(std::move(core)) {}
  bool WriteRoot();
  bool WriteNewItem(uint32_t idnum, uint32_t parent, const string& name, uint32_t type);
  bool WriteName(int16_t handle, const string& name);
  bool ReadParent(uint32_t idnum, uint32_t* parent);
  bool IsAtOrBelow(uint32_t folder, uint32_t item);
  bool FolderHolds(const VHFSRef& folder, const string& name);
  bool ReadChildCount(int16_t handle, uint32_t* count);

  std::unique_ptr<VFSVolume> mCore;
};
