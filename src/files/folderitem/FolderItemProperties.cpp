// The FolderItem properties: each forwards to one operation of the item's
// file-system side; without one, getters answer 0, false, nil or "".
#include <string.h>

#include "builtins/dates/Date.h"
#include "files/folderitem/FolderItem.h"
#include "objects/classes/DefinitionConverter.h"
#include "objects/exceptions/ExceptionRaise.h"
#include "support/records/ByteOrder.h"
#include "support/strings/EncodingConversion.h"

namespace {

// Implements the property getters and setters of FolderItem by forwarding to the item's
// file-system side. Most getters use this quiet lookup and answer an empty value when there is no
// side, while setters and a few getters go through FolderItemRequireImp. Values are converted on
// the way: strings to storage, dates to and from total seconds, and Mac codes to and from
// four-character text. The unnamed integer in these signatures is the parameter of the property
// row, which only folderFindFolder reads.
FolderItemImp* Imp(RuntimeObject* item) { return FolderItemGetImp(item); }

// Hands the string's storage out to the runtime, which works with stringStorage and not with the
// string class.
stringStorage* Text(const string& s) { return s.ExtractStringStorage(); }

// A date is created first and then set from its total seconds; if no instance can be made, the
// answer is nil.
RuntimeObject* NewDate(double seconds) {
  RuntimeObject* date = DefinitionNewInstance(DateClassDefinition());
  if (date) dateTotalSecondsSetter(date, 0, seconds);
  return date;
}

// A four-character code as text: its lowest byte first, in MacRoman.
stringStorage* CodeText(uint32_t code) {
  char bytes[4];
  // The code 0x54584554 gives the bytes 54 45 58 54, which is "TEXT". Storing it in a fixed order
  // makes the result the same on every machine.
  StoreLittle32(bytes, code);
  return string(bytes, 4, kEncodingMacRoman).ExtractStringStorage();
}

// The first four bytes of the text in MacRoman, blanks after a shorter
// text, the first byte lowest.
uint32_t CodeOf(stringStorage* text) {
  // The conversion comes before the cut to four, because the limit counts MacRoman bytes; a
  // character that takes several bytes in another encoding may take one here.
  string roman = ConvertEncoding(string(text), kEncodingMacRoman);
  // The blanks stay wherever the text is too short: "PDF" becomes P, D, F and a blank, or
  // 0x20464450. An empty text gives four blanks, not zero.
  uint8_t bytes[4] = {' ', ' ', ' ', ' '};
  memcpy(bytes, roman.CString(), (size_t)(roman.Length() < 4 ? roman.Length() : 4));
  // Reads the lowest byte first, matching CodeText, so a code of four characters comes back
  // unchanged.
  return LoadLittle32(bytes);
}

}  // namespace

extern "C" {

stringStorage* fileAbsolutePathGetter(RuntimeObject* item, int32_t) {
  return Imp(item) ? Text(Imp(item)->GetPath()) : nullptr;
}

int32_t fileCountGetter(RuntimeObject* item, int32_t) {
  return Imp(item) ? Imp(item)->GetCount() : 0;
}

stringStorage* fileNameGetter(RuntimeObject* item, int32_t) {
  return Imp(item) ? Text(Imp(item)->GetName()) : nullptr;
}

void fileNameSetter(RuntimeObject* item, int32_t, stringStorage* name) {
  // Setters ask through FolderItemRequireImp, passing the expression and line to identify the
  // place; without a side the new name is dropped.
  if (FolderItemImp* imp = FolderItemRequireImp(item, "entry->mImp", __LINE__))
    imp->SetName(string(name));
}

stringStorage* FileDisplayNameGetter(RuntimeObject* item, int32_t) {
  return Imp(item) ? Text(Imp(item)->GetDisplayName()) : nullptr;
}

int32_t fileSizeGetter(RuntimeObject* item, int32_t) {
  // The length is returned as a 32-bit integer, the type of this property.
  return Imp(item) ? Imp(item)->GetLength() : 0;
}

int32_t fileRFSizeGetter(RuntimeObject* item, int32_t) {
  return Imp(item) ? Imp(item)->GetResourceForkLength() : 0;
}

bool FileExtensionVisibleGetter(RuntimeObject* item, int32_t) {
  // The test on the left must come first, since it keeps the call from going through a null
  // pointer.
  return Imp(item) && Imp(item)->GetExtensionVisible();
}

void FileExtensionVisibleSetter(RuntimeObject* item, int32_t, bool visible) {
  if (FolderItemImp* imp = FolderItemRequireImp(item, "entry->mImp", __LINE__))
    imp->SetExtensionVisible(visible);
}

bool fileLockedGetter(RuntimeObject* item, int32_t) { return Imp(item) && Imp(item)->IsLocked(); }

void fileLockedSetter(RuntimeObject* item, int32_t, bool locked) {
  if (FolderItemImp* imp = FolderItemRequireImp(item, "entry->mImp", __LINE__))
    imp->SetLocked(locked);
}

bool fileExistsGetter(RuntimeObject* item, int32_t) { return Imp(item) && Imp(item)->Exists(); }

bool fileAliasGetter(RuntimeObject* item, int32_t) { return Imp(item) && Imp(item)->IsAlias(); }

bool fileVisibleGetter(RuntimeObject* item, int32_t) {
  return Imp(item) && Imp(item)->IsVisible();
}

void fileVisibleSetter(RuntimeObject* item, int32_t, bool visible) {
  if (FolderItemImp* imp = FolderItemRequireImp(item, "entry->mImp", __LINE__))
    imp->SetVisible(visible);
}

bool fileDirectoryGetter(RuntimeObject* item, int32_t) {
  return Imp(item) && Imp(item)->IsDirectory();
}

stringStorage* fileTypeGetter(RuntimeObject* item, int32_t) {
  return Imp(item) ? Text(Imp(item)->GetType()) : nullptr;
}

RuntimeObject* folderParentGetter(RuntimeObject* item, int32_t) {
  // The parent is wrapped with the current item passed along, as for items found in a folder.
  return Imp(item) ? FolderItemNewLike(item, Imp(item)->GetParent()) : nullptr;
}

RuntimeObject* folderGetCreation(RuntimeObject* item, int32_t) {
  return Imp(item) ? NewDate(Imp(item)->GetCreationDate()) : nullptr;
}

void folderSetCreation(RuntimeObject* item, int32_t, RuntimeObject* date) {
  FolderItemImp* imp = FolderItemRequireImp(item, "entry->mImp", __LINE__);
  // A nil date leaves the creation date as it was and raises nothing here. The date is read as
  // total seconds, the unit NewDate writes.
  if (imp && date) imp->SetCreationDate(dateTotalSecondsGetter(date, 0));
}

RuntimeObject* folderGetModified(RuntimeObject* item, int32_t) {
  return Imp(item) ? NewDate(Imp(item)->GetModificationDate()) : nullptr;
}

void folderSetModified(RuntimeObject* item, int32_t, RuntimeObject* date) {
  FolderItemImp* imp = FolderItemRequireImp(item, "entry->mImp", __LINE__);
  // Follows the same rule as the creation date: nil changes nothing.
  if (imp && date) imp->SetModificationDate(dateTotalSecondsGetter(date, 0));
}

stringStorage* fileMacTypeGetter(RuntimeObject* item, int32_t) {
  return Imp(item) ? CodeText(Imp(item)->GetMacType()) : nullptr;
}

void fileMacTypeSetter(RuntimeObject* item, int32_t, stringStorage* code) {
  if (FolderItemImp* imp = FolderItemRequireImp(item, "entry->mImp", __LINE__))
    imp->SetMacType(CodeOf(code));
}

stringStorage* fileMacCreatorGetter(RuntimeObject* item, int32_t) {
  return Imp(item) ? CodeText(Imp(item)->GetMacCreator()) : nullptr;
}

void fileMacCreatorSetter(RuntimeObject* item, int32_t, stringStorage* code) {
  if (FolderItemImp* imp = FolderItemRequireImp(item, "entry->mImp", __LINE__))
    imp->SetMacCreator(CodeOf(code));
}

RuntimeObject* folderFindFolder(RuntimeObject* item, int32_t code) {
  // The code comes from the property row with its first character in the highest byte, unlike the
  // Mac type and creator codes.
  return Imp(item) ? FolderItemNewLike(item, Imp(item)->FindFolder(code)) : nullptr;
}

bool FolderItemIsCurrentlyReadable(RuntimeObject* item, int32_t) {
  return Imp(item) && Imp(item)->IsReadable();
}

bool FolderItemIsCurrentlyWriteable(RuntimeObject* item, int32_t) {
  return Imp(item) && Imp(item)->IsWriteable();
}

int32_t FolderItemGetLastError(RuntimeObject* item, int32_t) {
  // The error code is a field of the file-system side, not an operation, so it goes with that side
  // when a constructor replaces it.
  return Imp(item) ? Imp(item)->lastError : 0;
}

void FolderItemSetLastError(RuntimeObject* item, int32_t, int32_t error) {
  // Unlike the getter, which answers 0, assigning without a side raises an exception, as there is
  // nowhere to keep the value.
  if (!Imp(item)) {
    RuntimeRaiseNilObjectException();
    return;
  }
  Imp(item)->lastError = error;
}

int32_t fileVRefNumGetter(RuntimeObject* item, int32_t) {
  return Imp(item) ? Imp(item)->GetVRefNum() : 0;
}

int32_t fileDirIDGetter(RuntimeObject* item, int32_t) {
  return Imp(item) ? Imp(item)->GetDirID() : 0;
}

stringStorage* FileShellPathGetter(RuntimeObject* item, int32_t) {
  // Uses FolderItemRequireImp although it only reads, unlike the absolute path getter, which looks
  // up the side quietly.
  FolderItemImp* imp = FolderItemRequireImp(item, "obj->mImp", __LINE__);
  return imp ? Text(imp->GetShellPath()) : nullptr;
}

stringStorage* FileURLGetter(RuntimeObject* item, int32_t) {
  FolderItemImp* imp = FolderItemRequireImp(item, "obj->mImp", __LINE__);
  return imp ? Text(imp->GetURLPath()) : nullptr;
}

stringStorage* FolderItemGroupGetter(RuntimeObject* item, int32_t) {
  FolderItemImp* imp = FolderItemRequireImp(item, "obj", __LINE__);
  return imp ? Text(imp->GetGroup()) : nullptr;
}

void FolderItemGroupSetter(RuntimeObject* item, int32_t, stringStorage* group) {
  FolderItemImp* imp = FolderItemRequireImp(item, "obj", __LINE__);
  // An empty group name is ignored, so assigning "" leaves the file's group as it is.
  if (imp && string(group).Length() > 0) imp->SetGroup(string(group));
}

stringStorage* FolderItemOwnerGetter(RuntimeObject* item, int32_t) {
  FolderItemImp* imp = FolderItemRequireImp(item, "obj", __LINE__);
  return imp ? Text(imp->GetOwner()) : nullptr;
}

void FolderItemOwnerSetter(RuntimeObject* item, int32_t, stringStorage* owner) {
  FolderItemImp* imp = FolderItemRequireImp(item, "obj", __LINE__);
  // Works like the group setter: an empty owner name changes nothing.
  if (imp && string(owner).Length() > 0) imp->SetOwner(string(owner));
}

}  // extern "C"
