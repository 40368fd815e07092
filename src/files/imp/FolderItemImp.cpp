// The defaults of the file-system side: what an item answers about a medium
// that does not support the operation. The defaults that are whole
// algorithms live in FolderItemImpCopy.cpp, FolderItemImpWriteTest.cpp and
// FolderItemImpURL.cpp.
#include "files/imp/FolderItemImp.h"

#include <stddef.h>

#include "files/imp/FolderItemImpRecord.h"

// Plug-ins read the error field at its place behind the table.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
static_assert(offsetof(FolderItemImp, lastError) == offsetof(FolderItemImpRecord, lastError),
              "lastError follows the table of operations");
#pragma GCC diagnostic pop
// Together with the offset check above, this ties the class to the record: a new data member that
// makes the class larger stops the build here.
static_assert(sizeof(FolderItemImp) == sizeof(FolderItemImpRecord), "FolderItemImp size");

namespace {
// The empty default string: empty, ASCII.
string Empty() { return string(); }
}  // namespace

// Copies nothing, lastError included. The copy constructor calls it while the base part is being
// built, when a virtual call still lands here and not in a subclass, so a subclass's copy
// constructor has to copy its own fields.
FolderItemImp& FolderItemImp::Assign(const FolderItemImp&) { return *this; }
// Makes an object of this base class. A subclass that does not override it would get back a plain
// item with the defaults below, its own state lost.
FolderItemImp* FolderItemImp::Clone() const { return new FolderItemImp(*this); }
bool FolderItemImp::Exists() { return false; }
bool FolderItemImp::IsAlias() { return false; }
bool FolderItemImp::IsDirectory() { return false; }
// folderVirtVolGetter casts the item to FolderItemImpVirtual on a true answer, so an override may
// answer true only for items of that class.
bool FolderItemImp::IsVirtual() const { return false; }
bool FolderItemImp::IsSpareFlag() { return false; }
string FolderItemImp::GetName() { return Empty(); }
bool FolderItemImp::SetName(const string&) { return false; }
// The call is virtual, so a subclass that supplies only GetName also gets its path, its display
// name and, through GetPath, its shell path.
string FolderItemImp::GetPath() { return GetName(); }
string FolderItemImp::GetDisplayName() { return GetName(); }
// SetName receives a copy, so its argument stays intact even if name refers to a string that the
// renaming replaces.
bool FolderItemImp::SetDisplayName(const string& name) { return SetName(string(name)); }
bool FolderItemImp::GetExtensionVisible() { return true; }
bool FolderItemImp::SetExtensionVisible(bool) { return false; }
int32_t FolderItemImp::GetPermissions() { return 0; }
bool FolderItemImp::SetPermissions(int32_t) { return false; }
bool FolderItemImp::SetOwner(const string&) { return false; }
string FolderItemImp::GetOwner() { return Empty(); }
bool FolderItemImp::SetGroup(const string&) { return false; }
string FolderItemImp::GetGroup() { return Empty(); }
bool FolderItemImp::IsVisible() { return true; }
bool FolderItemImp::SetVisible(bool) { return false; }
// Callers that check the lock first, such as the stream creators, go on to CreateFile, whose
// default then refuses with null.
bool FolderItemImp::IsLocked() { return false; }
bool FolderItemImp::SetLocked(bool) { return false; }
string FolderItemImp::GetType() { return Empty(); }
string FolderItemImp::GetSaveInfo(FolderItemImp*, int32_t) { return Empty(); }
string FolderItemImp::GetShellPath() { return GetPath(); }
uint32_t FolderItemImp::GetMacType() { return kUnknownFourCharCode; }
bool FolderItemImp::SetMacType(uint32_t) { return false; }
uint32_t FolderItemImp::GetMacCreator() { return kUnknownFourCharCode; }
bool FolderItemImp::SetMacCreator(uint32_t) { return false; }
double FolderItemImp::GetCreationDate() { return 0.0; }
bool FolderItemImp::SetCreationDate(double) { return false; }
// A medium that keeps one date need override only GetCreationDate; both questions then give the
// same answer.
double FolderItemImp::GetModificationDate() { return GetCreationDate(); }
bool FolderItemImp::SetModificationDate(double) { return false; }
int32_t FolderItemImp::GetVRefNum() { return 0; }
int32_t FolderItemImp::GetDirID() { return 0; }
// The spare operations keep their slots for callers that go by number. A and C answer -1, while B
// and D answer 0.
int32_t FolderItemImp::GetSpareValueA() { return -1; }
int32_t FolderItemImp::GetSpareValueB() { return 0; }
// True does not promise a stream: the default OpenStream still answers null.
bool FolderItemImp::IsReadable() { return true; }
int32_t FolderItemImp::GetLength() { return 0; }
bool FolderItemImp::SetLength(int32_t) { return false; }
int32_t FolderItemImp::GetResourceForkLength() { return 0; }
// FolderItemAppendTextFile takes null from here as a cue to create the file; with the default
// CreateFile that fails as well, and its caller gets nil.
RandomAccessMechanism* FolderItemImp::OpenStream(bool, bool) { return nullptr; }
int32_t FolderItemImp::GetSpareValueC() { return -1; }
FolderItemImp* FolderItemImp::GetParent() { return nullptr; }
FolderItemImp* FolderItemImp::FindFolder(int32_t) { return nullptr; }
// A count of 0 agrees with GetItem, which answers null for any index: an item without children.
int32_t FolderItemImp::GetCount() { return 0; }
FolderItemImp* FolderItemImp::GetItem(int32_t, bool) { return nullptr; }
FolderItemImp* FolderItemImp::GetChild(const string&, int32_t) { return nullptr; }
FolderItemImp* FolderItemImp::ResolveAlias() { return this; }
void FolderItemImp::SpareHook() {}
void FolderItemImp::MakeExecutable() {}
bool FolderItemImp::CreateAsFolder() { return false; }
RandomAccessMechanism* FolderItemImp::CreateFile(const string&) { return nullptr; }
bool FolderItemImp::Delete() { return false; }
// The source is deleted only after the copy has succeeded, so a failed copy leaves it in place. If
// the deletion fails, the answer is false although the copy exists, and both files remain; nothing
// here removes the copy again.
bool FolderItemImp::MoveFileTo(FolderItemImp* destination) {
  if (!CopyFileTo(destination)) return false;
  return Delete();
}
bool FolderItemImp::Launch(const string&, bool) { return false; }
int32_t FolderItemImp::GetSpareValueD() { return 0; }
// From here on, the defaults for opening and saving contents refuse with null or false and do not
// touch the edit field or picture passed in.
bool FolderItemImp::OpenStyledEditField(RuntimeObject*) { return false; }
RuntimeObject* FolderItemImp::OpenAsPicture(int32_t) { return nullptr; }
RuntimeObject* FolderItemImp::OpenAsMovie() { return nullptr; }
RuntimeObject* FolderItemImp::OpenAsSound() { return nullptr; }
RuntimeObject* FolderItemImp::OpenAsJPEG() { return nullptr; }
bool FolderItemImp::SaveAsPicture(RuntimeObject*, int32_t) { return false; }
bool FolderItemImp::SaveAsJPEG(RuntimeObject*) { return false; }
bool FolderItemImp::SaveStyledEditField(RuntimeObject*) { return false; }
