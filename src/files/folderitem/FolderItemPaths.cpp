// FolderItems made from paths: the constructors, GetFolderItem and
// GetTrueFolderItem, the entry points other layers and plug-ins use to go
// between paths and FolderItems, and save information.
#include <string.h>

#include "files/folderitem/FolderItem.h"
#include "files/unix/FolderItemImpUnix.h"
#include "files/unix/SaveInfoFormat.h"
#include "files/unix/UnixPaths.h"
#include "objects/exceptions/ExceptionClasses.h"
#include "objects/exceptions/ExceptionRaise.h"

namespace {

// Turns paths, URLs and save information into FolderItems and back. ResolvePath picks the
// interpretation and yields a file-system side or null; the constructors then put that side into
// an existing object through Replace, while the functions wrap it in a new one. The constructors
// raise an exception for an unusable path, whereas the functions pass the null on to
// FolderItemNewWithImp.
FolderItemObject* Fields(RuntimeObject* o) { return reinterpret_cast<FolderItemObject*>(o); }

// The Unix side of a native path, links resolved when asked; null when the
// path cannot be examined (its absence is no failure: the item names a
// file that does not exist yet).
FolderItemImp* ImpOfPath(const string& path, bool resolve) {
  // A zero byte would end the path early in C calls and so name a different file.
  if (HoldsZeroByte(path)) return nullptr;
  bool failed = false;
  FolderItemImp* imp = FolderItemImpUnixForPath(path, resolve, &failed);
  // A side may have been created before the failure was noticed, so it is released here; deleting
  // null does no harm.
  if (failed) {
    delete imp;
    return nullptr;
  }
  return imp;
}

bool IsSaveInfo(const string& text) {
  // The bytes are taken from the highest down, so the comparison does not depend on the machine's
  // byte order.
  static const uint8_t kMagic[4] = {(uint8_t)(QN_SAVEINFO_MAGIC >> 24),
                                    (uint8_t)(QN_SAVEINFO_MAGIC >> 16),
                                    (uint8_t)(QN_SAVEINFO_MAGIC >> 8), (uint8_t)QN_SAVEINFO_MAGIC};
  return text.Length() >= 4 && memcmp(text.CString(), kMagic, 4) == 0;
}

// The side a path names in a path mode, or null. A relative shell path
// raises; *raised says so.
FolderItemImp* ResolvePath(const string& path, int32_t pathMode, bool resolve, bool* raised) {
  *raised = false;
  switch (pathMode) {
    case kPathNative:
      // Save information is recognised before the test for zero bytes, because its raw data may
      // contain them.
      if (IsSaveInfo(path)) return FolderItemImpUnixFromSaveInfo(path, nullptr);
      if (memchr(path.CString(), 0, (size_t)path.Length())) return nullptr;
      return ImpOfPath(path, resolve);
    case kPathShell:
      if (path.CString()[0] != '/') {
        RuntimeRaiseExceptionWithMessage(
            UnsupportedFormatExceptionClassDefinition(),
            string("Passing non-absolute shell paths is not currently supported"), 0);
        *raised = true;
        return nullptr;
      }
      // Links in a shell path are left unresolved whatever the caller asked for.
      return ImpOfPath(path, false);
    case kPathURL:
      return FolderItemImpUnixFromURL(path);
    default:
      return nullptr;
  }
}

RuntimeObject* GetFolderItem(stringStorage* path, int32_t pathMode, bool resolve) {
  bool raised;
  // The raised flag is not needed here, since no second exception would follow.
  return FolderItemNewWithImp(ResolvePath(string(path), pathMode, resolve, &raised));
}

// Takes ownership of imp and frees the side held before. The new side must be complete before this
// call: copying an item onto itself works because Clone has finished by the time the old side is
// deleted.
void Replace(RuntimeObject* self, FolderItemImp* imp) {
  FolderItemImpStartFresh(imp);
  delete Fields(self)->mImp;
  Fields(self)->mImp = imp;
}

}  // namespace

extern "C" {

void FolderItemPathCtorNoParams(RuntimeObject* self) {
  if (!self) return;
  // An empty native path is used; if it cannot be examined, the object keeps what it had.
  if (FolderItemImp* imp = ImpOfPath(string(), true)) Replace(self, imp);
}

void FolderItemPathCtor(RuntimeObject* self, stringStorage* path, int32_t pathMode) {
  if (!self) return;
  bool raised;
  FolderItemImp* imp = ResolvePath(string(path), pathMode, true, &raised);
  // ResolvePath has already raised for a relative shell path, and leaving now avoids a second
  // exception for the same call.
  if (raised) return;
  if (!imp) {
    RuntimeRaiseExceptionWithMessage(UnsupportedFormatExceptionClassDefinition(),
                                     string("The path passed into new FolderItem was invalid"), 0);
    return;
  }
  Replace(self, imp);
}

void FolderItemCopyCtor(RuntimeObject* self, RuntimeObject* source) {
  FolderItemImp* from = FolderItemGetImp(source);
  if (!self || !from) {
    RuntimeRaiseNilObjectException();
    return;
  }
  Replace(self, from->Clone());
}

RuntimeObject* RuntimeGetFolderItem(stringStorage* path, int32_t pathMode) {
  return GetFolderItem(path, pathMode, true);
}

RuntimeObject* RuntimeGetTrueFolderItem(stringStorage* path, int32_t pathMode) {
  return GetFolderItem(path, pathMode, false);
}

RuntimeObject* QUILGetProjectFolder() { return RuntimeGetFolderItem(nullptr, kPathNative); }

stringStorage* QUILpathFromFolderItem(RuntimeObject* item) {
  // The getter ignores its second argument, so 0 is only a filler.
  return fileAbsolutePathGetter(item, 0);
}

RuntimeObject* FolderItemFromPath(const char* path) {
  // Goes straight to the native path, so text that begins like save information is not treated as
  // such.
  return FolderItemNewWithImp(ImpOfPath(string(path), true));
}

int32_t FolderItemGetPathCString(char* buffer, RuntimeObject* item, int32_t bufferSize) {
  if (!buffer || bufferSize < 1) return 0;
  // The buffer holds an empty string on each failure after this point.
  buffer[0] = 0;
  FolderItemImp* imp = FolderItemRequireImp(item, "entry->mImp", __LINE__);
  if (!imp) return 0;
  string path = imp->GetPath();
  // Room is needed for the closing zero: a path of 9 bytes needs a buffer of 10. A longer path is
  // refused, not cut.
  if (path.Length() >= bufferSize) return 0;
  memcpy(buffer, path.CString(), (size_t)path.Length() + 1);
  return 1;
}

stringStorage* FolderItemGetSaveInfo(RuntimeObject* self, RuntimeObject* relativeTo, int32_t mode) {
  FolderItemImp* imp = FolderItemRequireImp(self, "obj->mImp", __LINE__);
  if (!imp) return nullptr;
  string info = imp->GetSaveInfo(FolderItemGetImp(relativeTo), mode);
  info.SetEncoding(kEncodingUnknown);  // raw bytes
  return info.ExtractStringStorage();
}

RuntimeObject* FolderItemGetRelative(RuntimeObject* self, stringStorage* saveInfo) {
  FolderItemImp* imp = FolderItemGetImp(self);
  if (!imp) {
    RuntimeRaiseNilObjectException();
    return nullptr;
  }
  // The item itself is passed along as the base for reading the save information.
  return FolderItemNewWithImp(FolderItemImpUnixFromSaveInfo(string(saveInfo), imp));
}

}  // extern "C"
