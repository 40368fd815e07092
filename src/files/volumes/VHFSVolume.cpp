// Items of the hierarchical volume: the root, refs, dates and lengths,
// folders and their children, creating, deleting, moving and renaming.
#include "files/volumes/VHFSVolume.h"

#include <string.h>

#include "builtins/dates/DateImp.h"
#include "files/volumes/VFile.h"
#include "files/volumes/VolumeItem.h"
#include "support/report/FailureReport.h"

namespace {

// Byte offsets within the item head, taken from the struct so they follow the stored layout. They
// are doubles because OpenVolumeItem seeks by double.
const double kItemSize = offsetof(VolumeItemHead, size);
const double kItemType = offsetof(VolumeItemHead, type);
const double kItemParent = offsetof(VolumeItemHead, parent);
const double kItemCreated = offsetof(VolumeItemHead, created);
const double kItemModified = offsetof(VolumeItemHead, modified);
const double kItemName = offsetof(VolumeItemHead, name);

double Now() {
  std::unique_ptr<DateImp> date(DateImpCreate());
  return date->GetTotalSeconds();
}

// Where a folder keeps its index-th child (counted from 1).
double ChildEntry(double index) { return QN_VOLUME_FOLDER_COUNT + 4 * index; }

bool IsFolder(const VHFSRef& ref) { return ref.type == QN_VOLUME_FOLDER_TYPE; }

}  // namespace

std::unique_ptr<VHFSVolume> VHFSVolume::Create(RandomAccessMechanism* stream, bool ownsStream) {
  std::unique_ptr<VFSVolume> core = VFSVolume::Create(stream, ownsStream);
  if (!core) return nullptr;
  std::unique_ptr<VHFSVolume> volume(new VHFSVolume(std::move(core)));
  if (volume->IsValid() && !volume->WriteRoot()) volume->mCore->Invalidate();
  return volume;
}

std::unique_ptr<VHFSVolume> VHFSVolume::Open(RandomAccessMechanism* stream, bool ownsStream) {
  std::unique_ptr<VFSVolume> core = VFSVolume::Open(stream, ownsStream);
  if (!core) return nullptr;
  return std::unique_ptr<VHFSVolume>(new VHFSVolume(std::move(core)));
}

void VHFSVolume::Flush() {
  if (IsValid()) mCore->Flush();
}

bool VHFSVolume::WriteRoot() {
  // The root's idnum is fixed, not stored anywhere, so the first file made here must get 2.
  // RootRef, DeleteItem and IsAtOrBelow all depend on that number.
  uint32_t idnum = mCore->NewFile();
  if (idnum != QN_VOLUME_ROOT_IDNUM) {
    QNReportAssertion(__FILE__, __LINE__, "kRootDirectoryIDnum == idnum");
    return false;
  }
  if (!WriteNewItem(idnum, 0, QN_VOLUME_ROOT_NAME, QN_VOLUME_FOLDER_TYPE)) return false;
  // WriteNewItem leaves the size at 0. An empty folder needs 4, the bytes of its count, so that
  // ReadChildCount finds 0 < 4 / 4 and accepts the list.
  OpenVolumeItem root(mCore.get(), idnum);
  return root.WriteDouble(kItemSize, 4.0) && root.WriteLong(QN_VOLUME_FOLDER_COUNT, 0);
}

// Writes the whole 224-byte field, so a shorter name leaves nothing of a longer one behind it. The
// cut at 223 keeps at least one zero byte at the end.
bool VHFSVolume::WriteName(int16_t handle, const string& name) {
  char field[QN_VOLUME_ITEM_NAME_FIELD];
  memset(field, 0, sizeof field);
  int32_t length = name.Length();
  if (length > QN_VOLUME_ITEM_NAME_MAX) length = QN_VOLUME_ITEM_NAME_MAX;
  if (length > 0) memcpy(field, name.CString(), (size_t)length);
  return mCore->SeekFile(handle, kItemName) && mCore->WriteFile(handle, field, sizeof field);
}

// Stops at the first write that fails and leaves the item half written; the caller has to deal
// with it, as CreateItem does by freeing the file.
bool VHFSVolume::WriteNewItem(uint32_t idnum, uint32_t parent, const string& name, uint32_t type) {
  OpenVolumeItem item(mCore.get(), idnum);
  double now = Now();
  return item.WriteDouble(kItemSize, 0.0) && item.WriteLong(kItemType, type) &&
         item.WriteLong(kItemParent, parent) && item.WriteDouble(kItemCreated, now) &&
         item.WriteDouble(kItemModified, now) && WriteName(item.Handle(), name);
}

VHFSRef VHFSVolume::RootRef() {
  VHFSRef root;
  if (!IsValid()) return root;
  root.idnum = QN_VOLUME_ROOT_IDNUM;
  // The result can be ignored: when the read fails the type stays 0, which already means that
  // there is no such item.
  ReadRef(&root);
  return root;
}

bool VHFSVolume::ReadRef(VHFSRef* ioRef) {
  if (!ioRef) {
    QNReportAssertion(__FILE__, __LINE__, "ioRef");
    return false;
  }
  OpenVolumeItem item(mCore.get(), ioRef->idnum);
  uint32_t type = 0;
  char field[QN_VOLUME_ITEM_NAME_FIELD];
  double n = sizeof field;
  // n goes in as the bytes wanted and comes back as the bytes read, so a name field cut short
  // fails. The ref is filled only after every read has succeeded.
  if (!item.ReadLong(kItemType, &type) || !item.Seek(kItemName) ||
      !mCore->ReadFile(item.Handle(), &n, field) || n != sizeof field)
    return false;
  ioRef->type = type;
  // strnlen stops at the end of the field when a stored name has no zero byte.
  ioRef->name = string(field, (int32_t)strnlen(field, sizeof field), kEncodingASCII);
  return true;
}

bool VHFSVolume::ReadParent(uint32_t idnum, uint32_t* parent) {
  OpenVolumeItem item(mCore.get(), idnum);
  return item.ReadLong(kItemParent, parent);
}

VHFSRef VHFSVolume::ParentRef(const VHFSRef& ref) {
  VHFSRef parent;
  // The root's stored parent is 0, which OpenVolumeItem refuses to open, so ReadRef fails and the
  // root gets the empty ref.
  if (!ReadParent(ref.idnum, &parent.idnum) || !ReadRef(&parent)) return VHFSRef();
  return parent;
}

VHFSItemInfo VHFSVolume::GetInfo(const VHFSRef& ref) {
  VHFSItemInfo info;
  OpenVolumeItem item(mCore.get(), ref.idnum);
  // A later read can fail after an earlier one has filled its field, so a fresh record of zeros is
  // returned instead of a mixed one.
  if (!item.ReadDouble(kItemSize, &info.length) ||
      !item.ReadDouble(kItemCreated, &info.creationDate) ||
      !item.ReadDouble(kItemModified, &info.modificationDate))
    return VHFSItemInfo();
  return info;
}

// Writes all three fields. To change only a date, pass the present length too: for a folder it is
// the bound that ReadChildCount holds the count against.
bool VHFSVolume::SetInfo(const VHFSRef& ref, const VHFSItemInfo& info) {
  OpenVolumeItem item(mCore.get(), ref.idnum);
  return item.WriteDouble(kItemSize, info.length) &&
         item.WriteDouble(kItemCreated, info.creationDate) &&
         item.WriteDouble(kItemModified, info.modificationDate);
}

// A folder's child count, believed only when its size has room for it.
bool VHFSVolume::ReadChildCount(int16_t handle, uint32_t* count) {
  double size = 0;
  uint32_t type = 0;
  // The type is read without a seek because it directly follows the 8-byte size. On success the
  // handle stands just after the count, at the first child idnum, where ListChildren reads on.
  if (!mCore->SeekFile(handle, kItemSize) || !mCore->ReadDouble(handle, &size) ||
      !mCore->ReadLong(handle, &type) || type != QN_VOLUME_FOLDER_TYPE ||
      !mCore->SeekFile(handle, QN_VOLUME_FOLDER_COUNT) || !mCore->ReadLong(handle, count))
    return false;
  // With three children the size is 16, and 3 < 4 passes; a count of 4 would not, and the folder
  // is then taken as empty. The negated form also rejects a NaN size.
  if (!(*count < size / 4)) {
    QNReportAssertion(__FILE__, __LINE__, "0");
    *count = 0;
  }
  return true;
}

bool VHFSVolume::ListChildren(const VHFSRef& folder, std::vector<VHFSRef>* children) {
  children->clear();
  if (!IsValid() || !IsFolder(folder)) return false;
  {
    // This scope closes the folder before the children are opened one by one below.
    OpenVolumeItem item(mCore.get(), folder.idnum);
    uint32_t count = 0;
    if (!item.IsOpen() || !ReadChildCount(item.Handle(), &count)) return false;
    for (uint32_t i = 0; i < count; ++i) {
      VHFSRef child;
      if (!mCore->ReadLong(item.Handle(), &child.idnum)) {
        children->clear();
        return false;
      }
      children->push_back(child);
    }
  }
  // A child that cannot be read stays in the list with type 0 and no name. It still counts as an
  // entry, so DeleteItem refuses to delete its folder.
  for (VHFSRef& child : *children) ReadRef(&child);
  return true;
}

VHFSRef VHFSVolume::CreateItem(const VHFSRef& parent, const string& name, uint32_t type) {
  // A folder needs a child count after its head, which is not written here, so its type is refused
  // and CreateFolder is the way to make one.
  if (type == 0 || type == QN_VOLUME_FOLDER_TYPE || name.IsEmpty() || !IsFolder(parent) ||
      !IsValid())
    return VHFSRef();
  // The parent is read again because the caller's ref may be older than what the volume holds.
  VHFSRef stored;
  stored.idnum = parent.idnum;
  if (!ReadRef(&stored) || !IsFolder(stored)) return VHFSRef();
  VHFSRef ref;
  ref.idnum = mCore->NewFile();
  if (ref.idnum == 0) return VHFSRef();
  // An item that cannot be written whole or linked into its folder would
  // be lost in the volume: it is freed again.
  if (!WriteNewItem(ref.idnum, parent.idnum, name, type) || !ReadRef(&ref) ||
      !AddChild(ref, parent)) {
    mCore->DeleteFile(ref.idnum);
    return VHFSRef();
  }
  return ref;
}

VHFSRef VHFSVolume::CreateFolder(const VHFSRef& parent, const string& name) {
  VHFSRef ref = CreateItem(parent, name, QN_VOLUME_NEW_FOLDER_TYPE);
  if (ref.type == 0) return ref;
  bool made;
  {
    // The scope closes the item before DeleteItem opens and frees the same file.
    OpenVolumeItem item(mCore.get(), ref.idnum);
    made = item.WriteDouble(kItemSize, 4.0) && item.WriteLong(kItemType, QN_VOLUME_FOLDER_TYPE) &&
           item.WriteLong(QN_VOLUME_FOLDER_COUNT, 0);
  }
  if (!made) {
    DeleteItem(ref);
    return VHFSRef();
  }
  ref.type = QN_VOLUME_FOLDER_TYPE;
  return ref;
}

bool VHFSVolume::AddChild(const VHFSRef& child, const VHFSRef& parent) {
  if (child.type == 0 || !IsFolder(parent)) return false;
  OpenVolumeItem item(mCore.get(), parent.idnum);
  uint32_t count = 0;
  if (!item.ReadLong(QN_VOLUME_FOLDER_COUNT, &count)) return false;
  // The entry first: a failure leaves the stored list as it was.
  double added = (double)count + 1;
  // For a folder that has two children, the third idnum goes to 256 + 12 = 268, the count becomes
  // 3 and the size 16.
  return item.WriteLong(ChildEntry(added), child.idnum) &&
         item.WriteLong(QN_VOLUME_FOLDER_COUNT, count + 1) &&
         item.WriteDouble(kItemSize, 4 * added + 4);
}

// Does not keep the order of the children: removing 5 from 5, 7, 9 gives 9, 7. Returns true as
// well when the child was not listed.
bool VHFSVolume::RemoveChild(const VHFSRef& child, const VHFSRef& parent) {
  OpenVolumeItem item(mCore.get(), parent.idnum);
  uint32_t count = 0;
  if (!item.IsOpen() || !ReadChildCount(item.Handle(), &count) || count == 0) return false;
  uint32_t last = 0;
  if (!item.ReadLong(ChildEntry(count), &last)) return false;
  if (last != child.idnum) {
    // The last entry fills the gap; a child not listed changes nothing.
    uint32_t i = 1;
    // Entry number count is left out of the search, since it was compared above; reaching it means
    // the child is not in the list.
    for (uint32_t entry = 0; i < count; ++i) {
      if (!item.ReadLong(ChildEntry(i), &entry)) return false;
      if (entry == child.idnum) break;
    }
    if (i == count) return true;
    if (!item.WriteLong(ChildEntry(i), last)) return false;
  }
  // The size is not lowered. It stays large enough for the smaller count, and the next AddChild
  // sets it anew.
  return item.WriteLong(QN_VOLUME_FOLDER_COUNT, count - 1);
}

bool VHFSVolume::DeleteItem(const VHFSRef& ref) {
  // Idnums 0 to 2 are free blocks, the metadata file and the root, none of which may be deleted.
  if (!IsValid() || ref.idnum <= QN_VOLUME_ROOT_IDNUM) return false;
  // What the volume holds decides, not what the ref remembers.
  VHFSRef stored;
  stored.idnum = ref.idnum;
  if (!ReadRef(&stored)) return false;
  if (IsFolder(stored)) {
    std::vector<VHFSRef> children;
    // A folder whose list cannot be read is refused like one that still has children, since
    // deleting it could cut items off from the root.
    if (!ListChildren(stored, &children) || !children.empty()) return false;
  }
  // Must come before DeleteFile, because the parent's idnum is kept in the item's own file.
  VHFSRef parent = ParentRef(stored);
  if (!IsFolder(parent)) return false;
  bool freed = mCore->DeleteFile(ref.idnum);
  bool removed = freed && RemoveChild(stored, parent);
  return freed && removed;
}

// Whether the folder is the item or lies below it. A parent chain that
// does not reach the root (a damaged volume) counts as below.
bool VHFSVolume::IsAtOrBelow(uint32_t folder, uint32_t item) {
  // Each item has at least one block in the map, so a chain with more steps than this must run in
  // a circle. Ten entries allow twelve steps.
  uint32_t steps = (uint32_t)mCore->Map().Entries().size() + 2;
  for (uint32_t at = folder; steps-- > 0;) {
    // Tested before the root test, so that every folder counts as below the root and the root
    // itself cannot be moved.
    if (at == item) return true;
    if (at == QN_VOLUME_ROOT_IDNUM) return false;
    if (!ReadParent(at, &at)) return true;
  }
  return true;
}

bool VHFSVolume::FolderHolds(const VHFSRef& folder, const string& name) {
  std::vector<VHFSRef> children;
  // An unreadable folder is reported as holding the name, which makes MoveItem refuse it.
  if (!ListChildren(folder, &children)) return true;
  for (const VHFSRef& child : children)
    if (child.type != 0 && child.name.Compare(name) == 0) return true;
  return false;
}

bool VHFSVolume::MoveItem(const VHFSRef& ref, const VHFSRef& newParent) {
  if (!IsValid() || ref.type == 0 || !IsFolder(newParent)) return false;
  VHFSRef item;
  item.idnum = ref.idnum;
  VHFSRef target;
  target.idnum = newParent.idnum;
  uint32_t oldParent = 0;
  if (!ReadRef(&item) || !ReadRef(&target) || !IsFolder(target) ||
      !ReadParent(item.idnum, &oldParent))
    return false;
  // Must precede the name test, which would find the item itself in its own folder and refuse.
  if (oldParent == target.idnum) return true;
  if (IsAtOrBelow(target.idnum, item.idnum) || FolderHolds(target, item.name)) return false;
  // Linked into the new folder first and taken out of the old one last, so a failure between
  // leaves the item listed somewhere. If the parent field cannot be written, the new entry is
  // taken back.
  if (!AddChild(item, target)) return false;
  OpenVolumeItem moved(mCore.get(), item.idnum);
  if (!moved.WriteLong(kItemParent, target.idnum)) {
    RemoveChild(item, target);
    return false;
  }
  VHFSRef old;
  old.idnum = oldParent;
  old.type = QN_VOLUME_FOLDER_TYPE;
  return RemoveChild(item, old);
}

bool VHFSVolume::RenameItem(VHFSRef* ref, const string& name) {
  if (!IsValid() || ref->type == 0 || name.IsEmpty()) return false;
  OpenVolumeItem item(mCore.get(), ref->idnum);
  if (!item.IsOpen() || !WriteName(item.Handle(), name)) return false;
  ref->name = name.Length() > QN_VOLUME_ITEM_NAME_MAX ? left(name, QN_VOLUME_ITEM_NAME_MAX) : name;
  return true;
}

// Refuses a change to or from the folder type, since a child list would then pass for file data or
// the reverse. Both the ref and the stored type are tested.
bool VHFSVolume::SetItemType(VHFSRef* ref, uint32_t type) {
  if (!IsValid() || ref->type == 0 || IsFolder(*ref) || type == 0 ||
      type == QN_VOLUME_FOLDER_TYPE)
    return false;
  OpenVolumeItem item(mCore.get(), ref->idnum);
  uint32_t stored = 0;
  if (!item.ReadLong(kItemType, &stored) || stored == QN_VOLUME_FOLDER_TYPE ||
      !item.WriteLong(kItemType, type))
    return false;
  ref->type = type;
  return true;
}

VFile* VHFSVolume::OpenItemStream(const VHFSRef& ref) {
  if (!IsValid() || ref.type == 0 || IsFolder(ref)) return nullptr;
  OpenVolumeItem item(mCore.get(), ref.idnum);
  uint32_t type = 0;
  double size = 0;
  // A folder's list must never be written as data.
  if (!item.ReadLong(kItemType, &type) || type == 0 || type == QN_VOLUME_FOLDER_TYPE ||
      !item.ReadDouble(kItemSize, &size) || !item.Seek(QN_VOLUME_FILE_DATA))
    return nullptr;
  // The seek above left the handle at the data, position 0 of the stream. Release keeps the item's
  // destructor from closing it; on the earlier returns that destructor does close it.
  return new VFile(mCore.get(), item.Release(), size);
}
