// Items inside a virtual volume: every operation finds the item again by
// its name in its folder, so a FolderItem stays valid across renames and
// deletions made through other items. Failures are results and change
// nothing.
#include "files/volumes/FolderItemImpVirtual.h"

#include <vector>

#include "files/volumes/VFile.h"
#include "files/volumes/VirtualVolume.h"
#include "files/volumes/VolumeFormat.h"
#include "support/report/FailureReport.h"
#include "support/strings/StringNumbers.h"

namespace {

bool IsFolder(const VHFSRef& ref) { return ref.type == QN_VOLUME_FOLDER_TYPE; }

}  // namespace

// For the root, mFolder is the item itself and not the folder around it. A ref with another idnum
// is reported but still kept.
FolderItemImpVirtual::FolderItemImpVirtual(RuntimeObject* volumeObject, const VHFSRef& rootRef)
    : mVolumeObject(volumeObject), mName("/"), mFolder(rootRef), mIsRoot(true) {
  if (rootRef.idnum != QN_VOLUME_ROOT_IDNUM) QNReportAssertion(__FILE__, __LINE__, "0");
}

// The name is not looked up here, so an item can stand for something yet to be created.
FolderItemImpVirtual::FolderItemImpVirtual(const ObjectRef& volumeObject, const VHFSRef& folder,
                                           const string& name)
    : mVolumeObject(volumeObject), mName(name), mFolder(folder) {}

VHFSVolume* FolderItemImpVirtual::Volume() const { return VirtualVolumeGet(mVolumeObject.Get()); }

// Lists the folder anew at each call and takes the first child whose name compares equal. A ref of
// type 0 means not found or no volume, so callers that have seen another type use Volume() without
// testing it.
VHFSRef FolderItemImpVirtual::Resolve() {
  VHFSVolume* volume = Volume();
  if (!volume) return VHFSRef();
  if (mIsRoot) return mFolder;
  std::vector<VHFSRef> children;
  if (!IsFolder(mFolder) || !volume->ListChildren(mFolder, &children)) return VHFSRef();
  for (const VHFSRef& child : children)
    if (child.type != 0 && child.name.Compare(mName) == 0) return child;
  return VHFSRef();
}

// Answers a folder as if nothing were there, which makes the setters of type, dates and length,
// and OpenStream, refuse folders.
VHFSRef FolderItemImpVirtual::ResolveFile() {
  VHFSRef ref = Resolve();
  return IsFolder(ref) ? VHFSRef() : ref;
}

FolderItemImp& FolderItemImpVirtual::Assign(const FolderItemImp& other) {
  // Only a virtual item has the fields that the cast below reaches; assigning any other kind
  // leaves this item as it was.
  if (!other.IsVirtual()) return *this;
  const FolderItemImpVirtual& from = static_cast<const FolderItemImpVirtual&>(other);
  mVolumeObject = from.mVolumeObject;
  mName = from.mName;
  mFolder = from.mFolder;
  mIsRoot = from.mIsRoot;
  return *this;
}

FolderItemImp* FolderItemImpVirtual::Clone() const {
  FolderItemImpVirtual* copy = new FolderItemImpVirtual();
  // Copies through Assign, so a new field has to be added there to reach clones.
  copy->Assign(*this);
  return copy;
}

bool FolderItemImpVirtual::Exists() { return Resolve().type != 0; }
bool FolderItemImpVirtual::IsDirectory() { return IsFolder(Resolve()); }

bool FolderItemImpVirtual::SetName(const string& name) {
  VHFSVolume* volume = Volume();
  VHFSRef ref = Resolve();
  // Without a volume Resolve gives type 0, so this line also keeps the null pointer from being
  // used below.
  if (mIsRoot || ref.type == 0 || name.IsEmpty()) return false;
  // Another item of the folder may not be given the same name.
  FolderItemImpVirtual other(mVolumeObject, mFolder, name);
  // Finding the item itself is no clash, so giving it the name it already has passes.
  VHFSRef clash = other.Resolve();
  if (clash.type != 0 && clash.idnum != ref.idnum) return false;
  if (!volume->RenameItem(&ref, name)) return false;
  // Resolve searches by mName, so it has to follow the rename or the item would no longer be
  // found.
  mName = ref.name;
  return true;
}

string FolderItemImpVirtual::GetPath() {
  if (mIsRoot) return string("/");
  VHFSVolume* volume = Volume();
  if (!volume) return string();
  // The folder's names up to the root; a chain that does not reach it (a
  // damaged volume) is cut where it breaks.
  std::vector<string> names;
  VHFSRef at = mFolder;
  // The step limit ends a chain of parents that runs in a circle.
  for (int steps = 0; steps < 4096 && at.type != 0 && at.idnum != QN_VOLUME_ROOT_IDNUM; ++steps) {
    names.push_back(at.name);
    at = volume->ParentRef(at);
  }
  string path("/");
  // The names were gathered from the innermost folder outwards, so they are joined from the last
  // to the first.
  for (size_t i = names.size(); i-- > 0;) path = path + '/' + names[i];
  return path + '/' + mName;
}

string FolderItemImpVirtual::GetType() {
  VHFSRef ref = Resolve();
  return ref.type ? FourCharCodeToString(ref.type) : string();
}

uint32_t FolderItemImpVirtual::GetMacType() {
  VHFSRef ref = Resolve();
  // A missing item gets the base class's answer.
  return ref.type ? ref.type : FolderItemImp::GetMacType();
}

bool FolderItemImpVirtual::SetMacType(uint32_t code) {
  VHFSRef ref = ResolveFile();
  return ref.type != 0 && Volume()->SetItemType(&ref, code);
}

double FolderItemImpVirtual::GetCreationDate() {
  VHFSRef ref = Resolve();
  return ref.type ? Volume()->GetInfo(ref).creationDate : 0;
}

double FolderItemImpVirtual::GetModificationDate() {
  VHFSRef ref = Resolve();
  return ref.type ? Volume()->GetInfo(ref).modificationDate : 0;
}

bool FolderItemImpVirtual::SetDate(double date, bool creation) {
  VHFSRef ref = ResolveFile();
  if (ref.type == 0) return false;
  // The whole record is read first, so that writing it back changes one date and keeps the other
  // fields.
  VHFSItemInfo info = Volume()->GetInfo(ref);
  (creation ? info.creationDate : info.modificationDate) = date;
  return Volume()->SetInfo(ref, info);
}

bool FolderItemImpVirtual::SetCreationDate(double date) { return SetDate(date, true); }
bool FolderItemImpVirtual::SetModificationDate(double date) { return SetDate(date, false); }

int32_t FolderItemImpVirtual::GetDirID() {
  if (Resolve().type == 0) return 0;
  // The ID is that of the folder the item lies in; only the root answers with its own.
  return mIsRoot ? (int32_t)QN_VOLUME_ROOT_IDNUM : (int32_t)mFolder.idnum;
}

int32_t FolderItemImpVirtual::GetLength() {
  VHFSRef ref = Resolve();
  return ref.type ? (int32_t)Volume()->GetInfo(ref).length : 0;
}

bool FolderItemImpVirtual::SetLength(int32_t length) {
  VHFSRef ref = ResolveFile();
  if (ref.type == 0 || length < 0) return false;
  VHFSItemInfo info = Volume()->GetInfo(ref);
  info.length = length;
  return Volume()->SetInfo(ref, info);
}

// Neither flag has an effect here: the stream is opened the same way for reading and for writing.
RandomAccessMechanism* FolderItemImpVirtual::OpenStream(bool, bool) {
  VHFSRef ref = ResolveFile();
  if (ref.type == 0) return nullptr;
  VFile* file = Volume()->OpenItemStream(ref);
  // The stream is tied to the object that holds the volume it works on.
  if (file) file->SetOwner(mVolumeObject.Get());
  return file;
}

FolderItemImp* FolderItemImpVirtual::GetParent() {
  VHFSVolume* volume = Volume();
  if (mIsRoot || !volume) return nullptr;
  // The root needs its own constructor, since it has no folder around it in which a name could be
  // looked up.
  if (mFolder.idnum == QN_VOLUME_ROOT_IDNUM)
    return new FolderItemImpVirtual(mVolumeObject.Get(), volume->RootRef());
  VHFSRef grandParent = volume->ParentRef(mFolder);
  if (grandParent.type == 0) return nullptr;
  // The parent is again a name within a folder: for an item in b, where b lies in a, it is "b"
  // looked up in a.
  return new FolderItemImpVirtual(mVolumeObject, grandParent, mFolder.name);
}

int32_t FolderItemImpVirtual::GetCount() {
  VHFSRef ref = Resolve();
  std::vector<VHFSRef> children;
  // The order of the tests matters: Volume() is used only once ref has proved to be a folder, and
  // so the volume to be there.
  if (!IsFolder(ref) || !Volume()->ListChildren(ref, &children)) return 0;
  return (int32_t)children.size();
}

FolderItemImp* FolderItemImpVirtual::GetItem(int32_t index, bool) {
  VHFSRef ref = Resolve();
  std::vector<VHFSRef> children;
  if (!IsFolder(ref) || !Volume()->ListChildren(ref, &children)) return nullptr;
  // The index counts from 0. It serves only to pick a name, and the new item is found by that name
  // from then on.
  if (index < 0 || (size_t)index >= children.size()) return nullptr;
  return new FolderItemImpVirtual(mVolumeObject, ref, children[index].name);
}

FolderItemImp* FolderItemImpVirtual::GetChild(const string& name, int32_t) {
  VHFSRef ref = Resolve();
  if (!IsFolder(ref)) return nullptr;
  // A name that does not exist yet still gives an item, on which CreateFile or CreateAsFolder can
  // then be called.
  return new FolderItemImpVirtual(mVolumeObject, ref, name);
}

bool FolderItemImpVirtual::CreateAsFolder() {
  VHFSVolume* volume = Volume();
  // Exists is also false when there is no volume, so the volume needs its own test.
  if (mIsRoot || !volume || Exists()) return false;
  return volume->CreateFolder(mFolder, mName).type != 0;
}

RandomAccessMechanism* FolderItemImpVirtual::CreateFile(const string&) {
  VHFSVolume* volume = Volume();
  if (mIsRoot || !volume || Exists()) return nullptr;
  // The item has to be in the folder before OpenStream, which looks it up by name.
  if (volume->CreateItem(mFolder, mName, kUnknownFourCharCode).type == 0) return nullptr;
  return OpenStream(true, true);
}

bool FolderItemImpVirtual::Delete() {
  VHFSRef ref = Resolve();
  return ref.type != 0 && !mIsRoot && Volume()->DeleteItem(ref);
}

// Climbs from folder to the root and tells whether idnum is met, the folder itself included.
// Moving folder 7 into folder 9, whose parent is 7, meets 9 and then 7 and answers true; such a
// move would cut the branch off from the root.
bool FolderItemImpVirtual::HoldsFolder(uint32_t idnum, VHFSRef folder) {
  VHFSVolume* volume = Volume();
  for (int steps = 0; steps < 4096 && folder.type != 0; ++steps) {
    if (folder.idnum == idnum) return true;
    if (folder.idnum == QN_VOLUME_ROOT_IDNUM) return false;
    folder = volume->ParentRef(folder);
  }
  return true;  // a chain that does not end at the root: assume the worst
}

// Into a folder, or onto a file that the item replaces and whose name it
// takes. Everything that could refuse the move is checked before the
// destination is deleted.
bool FolderItemImpVirtual::MoveWithin(FolderItemImpVirtual* destination) {
  VHFSVolume* volume = Volume();
  VHFSRef item = Resolve();
  if (item.type == 0 || mIsRoot) return false;
  VHFSRef target = destination->Resolve();
  // Into an existing folder the item keeps its name, and the checks below are not made here.
  if (IsFolder(target)) return volume->MoveItem(item, target);
  if (destination->mIsRoot || !IsFolder(destination->mFolder)) return false;
  VHFSRef folder = destination->mFolder;
  if (HoldsFolder(item.idnum, folder)) return false;
  // The folder may hold no other item under the name the item brings or
  // the name it takes.
  if (folder.idnum != mFolder.idnum) {
    // The item arrives under its old name before it is renamed. Moving "a" onto "b" in another
    // folder is therefore refused where that folder holds a different "a". Within one folder the
    // only such namesake is the item itself, so the check is left out.
    VHFSRef namesake = FolderItemImpVirtual(mVolumeObject, folder, mName).Resolve();
    if (namesake.type != 0 && namesake.idnum != target.idnum) return false;
  }
  // The target can only be a file here, since folders were dealt with above. It goes first so that
  // its name is free for the rename.
  if (target.type != 0 && !volume->DeleteItem(target)) return false;
  if (!volume->MoveItem(item, folder)) return false;
  return volume->RenameItem(&item, destination->mName);
}

bool FolderItemImpVirtual::MoveFileTo(FolderItemImp* destination) {
  if (!Volume() || !destination) return false;
  if (destination->IsVirtual()) {
    FolderItemImpVirtual* to = static_cast<FolderItemImpVirtual*>(destination);
    // Only within one volume can the item be moved in place; any other destination gets a copy.
    if (to->mVolumeObject == mVolumeObject) {
      VHFSRef self = Resolve(), other = to->Resolve();
      // An item moved onto itself is already where it belongs. MoveWithin would take it for the
      // file to replace and delete it.
      if (self.type != 0 && self.idnum == other.idnum) return true;
      return MoveWithin(to);
    }
  }
  // The source is deleted only after the copy has succeeded, so a failed copy leaves it in place.
  if (!CopyFileTo(destination)) return false;
  return Delete();
}
