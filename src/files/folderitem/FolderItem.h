// The FolderItem class: an object that names a file or folder through its
// one field, the owned file-system side (files/imp/FolderItemImp.h); every
// property and member forwards to it. Failures are results: members answer
// nil, false or empty values and leave the system's error number for
// LastErrorCode; exceptions are raised only for an invalid path given to
// the constructor, a relative shell path, and nil arguments.
#pragma once
#include <stddef.h>

#include "files/imp/FolderItemImp.h"
#include "objects/core/RuntimeObject.h"
#include "objects/classes/ObjectDefinition.h"

struct FolderItemObject {
  RuntimeObject header;
  FolderItemImp* mImp;  // owned
};
static_assert(offsetof(FolderItemObject, mImp) == 24, "the file-system side follows the header");

ObjectDefinition* FolderItemClassDefinition();
extern const ClassSpec kFolderItemClass;
// A new FolderItem (one reference, the caller's) that owns imp; null (imp
// deleted) for a null imp or when no object can be made.
RuntimeObject* FolderItemNewWithImp(FolderItemImp* imp);
// A new FolderItem for the path, a relative one under the application's
// folder (see FolderItemImpUnix).
RuntimeObject* FolderItemFromNativePath(const string& path);

// Path modes of the constructor and GetFolderItem.
enum { kPathNative = 0, kPathShell = 1, kPathURL = 2 };

extern "C" {
void FolderItemDestructor(RuntimeObject* item);

// Properties (FolderItemProperties.cpp).
stringStorage* fileAbsolutePathGetter(RuntimeObject* item, int32_t parameter);
int32_t fileCountGetter(RuntimeObject* item, int32_t parameter);
stringStorage* fileNameGetter(RuntimeObject* item, int32_t parameter);
void fileNameSetter(RuntimeObject* item, int32_t parameter, stringStorage* name);
stringStorage* FileDisplayNameGetter(RuntimeObject* item, int32_t parameter);
int32_t fileSizeGetter(RuntimeObject* item, int32_t parameter);
int32_t fileRFSizeGetter(RuntimeObject* item, int32_t parameter);
bool FileExtensionVisibleGetter(RuntimeObject* item, int32_t parameter);
void FileExtensionVisibleSetter(RuntimeObject* item, int32_t parameter, bool visible);
bool fileLockedGetter(RuntimeObject* item, int32_t parameter);
void fileLockedSetter(RuntimeObject* item, int32_t parameter, bool locked);
bool fileExistsGetter(RuntimeObject* item, int32_t parameter);
bool fileAliasGetter(RuntimeObject* item, int32_t parameter);
bool fileVisibleGetter(RuntimeObject* item, int32_t parameter);
void fileVisibleSetter(RuntimeObject* item, int32_t parameter, bool visible);
bool fileDirectoryGetter(RuntimeObject* item, int32_t parameter);
stringStorage* fileTypeGetter(RuntimeObject* item, int32_t parameter);
RuntimeObject* folderParentGetter(RuntimeObject* item, int32_t parameter);
RuntimeObject* folderGetCreation(RuntimeObject* item, int32_t parameter);
void folderSetCreation(RuntimeObject* item, int32_t parameter, RuntimeObject* date);
RuntimeObject* folderGetModified(RuntimeObject* item, int32_t parameter);
void folderSetModified(RuntimeObject* item, int32_t parameter, RuntimeObject* date);
stringStorage* fileMacTypeGetter(RuntimeObject* item, int32_t parameter);
void fileMacTypeSetter(RuntimeObject* item, int32_t parameter, stringStorage* code);
stringStorage* fileMacCreatorGetter(RuntimeObject* item, int32_t parameter);
void fileMacCreatorSetter(RuntimeObject* item, int32_t parameter, stringStorage* code);
// The parameter is a four-character folder code.
RuntimeObject* folderFindFolder(RuntimeObject* item, int32_t code);
bool FolderItemIsCurrentlyReadable(RuntimeObject* item, int32_t parameter);
bool FolderItemIsCurrentlyWriteable(RuntimeObject* item, int32_t parameter);
int32_t FolderItemGetLastError(RuntimeObject* item, int32_t parameter);
void FolderItemSetLastError(RuntimeObject* item, int32_t parameter, int32_t error);
int32_t fileVRefNumGetter(RuntimeObject* item, int32_t parameter);
int32_t fileDirIDGetter(RuntimeObject* item, int32_t parameter);
stringStorage* FileShellPathGetter(RuntimeObject* item, int32_t parameter);
stringStorage* FileURLGetter(RuntimeObject* item, int32_t parameter);
stringStorage* FolderItemGroupGetter(RuntimeObject* item, int32_t parameter);
void FolderItemGroupSetter(RuntimeObject* item, int32_t parameter, stringStorage* group);
stringStorage* FolderItemOwnerGetter(RuntimeObject* item, int32_t parameter);
void FolderItemOwnerSetter(RuntimeObject* item, int32_t parameter, stringStorage* owner);

// Paths and construction (FolderItemPaths.cpp).
void FolderItemPathCtorNoParams(RuntimeObject* self);
void FolderItemPathCtor(RuntimeObject* self, stringStorage* path, int32_t pathMode);
void FolderItemCopyCtor(RuntimeObject* self, RuntimeObject* source);
RuntimeObject* RuntimeGetFolderItem(stringStorage* path, int32_t pathMode);
// The folder an empty path names (the application's), for plug-ins; a new
// object for the caller.
RuntimeObject* QUILGetProjectFolder();
RuntimeObject* RuntimeGetTrueFolderItem(stringStorage* path, int32_t pathMode);
// The file-system side of a FolderItem (owned by the item); null for nil.
FolderItemImp* FolderItemGetImp(RuntimeObject* item);
stringStorage* QUILpathFromFolderItem(RuntimeObject* item);
// A new FolderItem from a zero-terminated native path, links resolved; nil
// when the path cannot be examined (for another reason than its absence).
RuntimeObject* FolderItemFromPath(const char* path);
// Copies the native path and its terminating zero into buffer, which holds
// bufferSize bytes; 1 on success. A path that does not fit fails (0) and
// leaves the empty text when the buffer has room for it.
int32_t FolderItemGetPathCString(char* buffer, RuntimeObject* item, int32_t bufferSize);
stringStorage* FolderItemGetSaveInfo(RuntimeObject* self, RuntimeObject* relativeTo, int32_t mode);
RuntimeObject* FolderItemGetRelative(RuntimeObject* self, stringStorage* saveInfo);

// Members (FolderItemMembers.cpp).
RuntimeObject* FolderItemItem(RuntimeObject* self, int32_t index);
RuntimeObject* FolderItemTrueItem(RuntimeObject* self, int32_t index);
RuntimeObject* FolderChild(RuntimeObject* self, stringStorage* name);
RuntimeObject* FolderTrueChild(RuntimeObject* self, stringStorage* name);
void FolderItemDelete(RuntimeObject* self);
void FolderItemCreateAsFolder(RuntimeObject* self);
void FolderItemLaunch(RuntimeObject* self, bool activate);
void FolderItemLaunchWithParameters(RuntimeObject* self, stringStorage* parameters, bool activate);
void FolderItemCopyFileTo(RuntimeObject* self, RuntimeObject* destination);
void FolderItemMoveFileTo(RuntimeObject* self, RuntimeObject* destination);
void FolderItemImpMakeFileExecutable(RuntimeObject* self);
int32_t FolderItemGetPermissions(RuntimeObject* self);
void FolderItemSetPermissionsInteger(RuntimeObject* self, int32_t mode);
void FolderItemSetPermissionsClass(RuntimeObject* self, RuntimeObject* permissions);
RuntimeObject* folderOpenResourceFork(RuntimeObject* self);
RuntimeObject* folderCreateResourceFork(RuntimeObject* self, stringStorage* type);

// Pictures, sounds, movies and styled text (FolderItemMedia.cpp). The
// format of SaveAsPicture is text: empty for format 0, else a number.
RuntimeObject* FolderItemOpenImage(RuntimeObject* self);
RuntimeObject* FolderItemOpenVectorImage(RuntimeObject* self);
RuntimeObject* FolderItemOpenSound(RuntimeObject* self);
RuntimeObject* FolderItemOpenMovie(RuntimeObject* self);
RuntimeObject* FolderItemOpenResourceMovie(RuntimeObject* self, int32_t index);
RuntimeObject* FolderItemOpenAsJPEG(RuntimeObject* item);
void FolderItemOpenStyledEditField(RuntimeObject* self, RuntimeObject* field);
void FolderItemSaveStyledEditField(RuntimeObject* self, RuntimeObject* field);
void FolderItemSaveAsPicture(RuntimeObject* self, RuntimeObject* picture, stringStorage* format);
void FolderItemSaveAsJPEG(RuntimeObject* self, RuntimeObject* picture);

// Streams (FolderItemStreams.cpp).
RuntimeObject* FolderItemOpenTextFile(RuntimeObject* self);
RuntimeObject* FolderItemAppendTextFile(RuntimeObject* self);
RuntimeObject* FolderItemCreateTextFile(RuntimeObject* self);
RuntimeObject* FolderItemOpenBinaryFile(RuntimeObject* self, bool readWrite);
RuntimeObject* FolderItemCreateBinaryFile(RuntimeObject* self, stringStorage* type);
}

// The side of an item that a member needs: reported (with condition) and
// null when it is missing.
FolderItemImp* FolderItemRequireImp(RuntimeObject* item, const char* condition, int line);
// A new FolderItem of the same class as item holding imp (nil for a null
// imp).
RuntimeObject* FolderItemNewLike(RuntimeObject* item, FolderItemImp* imp);
// Clears the error that making the item left behind (the probing of a path
// that does not exist yet, of links to resolve): a new item's
// LastErrorCode is 0 until an operation of the application fails.
void FolderItemImpStartFresh(FolderItemImp* imp);
