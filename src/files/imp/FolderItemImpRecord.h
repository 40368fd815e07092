/* The file-system side of a FolderItem as plug-ins reach it: FolderItemGetImp
 * hands out a pointer to an object whose first field is its table of
 * operations and whose second is the platform error number of its last
 * failed operation. C-compatible: plug-ins and the sample applications call
 * the operations by slot number from C.
 *
 * Object (8 bytes, then the fields of the implementation):
 *   +0 the table of operations   +4 s32 last error (0: none)
 *
 * Table: one code address a slot, in the order below. The C++ class
 * FolderItemImp (files/imp/FolderItemImp.h) declares its virtual functions in
 * exactly this order; its unit test checks every slot. Calling convention
 * (i386, cdecl): the object is the first argument; an operation that answers
 * a string answers a one-pointer record {stringStorage*} through a hidden
 * pointer passed before the object, and the caller owns the reference in it;
 * strings passed in are the address of such a record; Booleans are one byte;
 * dates are doubles (the dialect's date seconds); four-character codes are
 * unsigned 32-bit values; items and byte streams that an operation answers
 * are new objects owned by the caller (ResolveAlias may answer the object
 * itself), released through slot 1.
 *
 *   slot  operation              arguments -> result
 *    0    destructor             (complete object; not called by plug-ins)
 *    1    deleting destructor    releases the object
 *    2    Assign                 item -> the object itself
 *    3    Clone                  -> new item
 *    4    Exists                 -> bool
 *    5    IsAlias                -> bool
 *    6    IsDirectory            -> bool
 *    7    IsVirtual              -> bool
 *    8    IsSpareFlag            -> bool
 *    9    GetName                -> string
 *   10    SetName                string -> bool
 *   11    GetPath                -> string
 *   12    GetDisplayName         -> string
 *   13    SetDisplayName         string -> bool
 *   14    GetExtensionVisible    -> bool
 *   15    SetExtensionVisible    bool -> bool
 *   16    GetPermissions         -> s32 mode bits
 *   17    SetPermissions         s32 -> bool
 *   18    SetOwner               string -> bool
 *   19    GetOwner               -> string
 *   20    SetGroup               string -> bool
 *   21    GetGroup               -> string
 *   22    IsVisible              -> bool
 *   23    SetVisible             bool -> bool
 *   24    IsLocked               -> bool
 *   25    SetLocked              bool -> bool
 *   26    GetType                -> string
 *   27    GetSaveInfo            item or null, s32 mode -> string
 *   28    GetShellPath           -> string
 *   29    GetURLPath             -> string
 *   30    GetMacType             -> u32
 *   31    SetMacType             u32 -> bool
 *   32    GetMacCreator          -> u32
 *   33    SetMacCreator          u32 -> bool
 *   34    GetCreationDate        -> double
 *   35    SetCreationDate        double -> bool
 *   36    GetModificationDate    -> double
 *   37    SetModificationDate    double -> bool
 *   38    GetVRefNum             -> s32
 *   39    GetDirID               -> s32
 *   40    GetSpareValueA         -> s32
 *   41    GetSpareValueB         -> s32
 *   42    IsReadable             -> bool
 *   43    IsWriteable            -> bool
 *   44    GetLength              -> s32 bytes
 *   45    SetLength              s32 -> bool
 *   46    GetResourceForkLength  -> s32
 *   47    OpenStream             bool data fork, bool writable -> byte stream
 *   48    GetSpareValueC         -> s32
 *   49    GetParent              -> new item or null
 *   50    FindFolder             s32 folder code -> new item or null
 *   51    GetCount               -> s32
 *   52    GetItem                s32 index from 0, bool resolve -> new item
 *   53    GetChild               string name, s32 flags -> new item
 *   54    ResolveAlias           -> item or null
 *   55    SpareHook              -> nothing
 *   56    MakeExecutable         -> nothing
 *   57    CreateAsFolder         -> bool
 *   58    CreateFile             string type name -> byte stream
 *   59    Delete                 -> bool
 *   60    DeleteTree             -> bool
 *   61    CopyFileTo             item -> bool
 *   62    MoveFileTo             item -> bool
 *   63    Launch                 string parameters, bool activate -> bool
 *   64    GetSpareValueD         -> s32
 *   65    OpenStyledEditField    edit field -> bool
 *   66    OpenAsPicture          s32 format -> Picture or null
 *   67    OpenAsMovie            -> Movie or null
 *   68    OpenAsSound            -> Sound or null
 *   69    OpenAsJPEG             -> Picture or null
 *   70    SaveAsPicture          picture, s32 format -> bool
 *   71    SaveAsJPEG             picture -> bool
 *   72    SaveStyledEditField    edit field -> bool
 * The Unix implementation has one more, slot 73: GetRelativePath (item ->
 * string); no other implementation has it.
 *
 * The byte streams are RandomAccessMechanism objects (support/
 * RandomAccessMechanism.h), whose slots after the two destructors are Read,
 * Write, Close, AtEnd, SetPosition, GetLength, SetLength, GetPosition,
 * Flush. */
#ifndef QN_FILES_IMP_FOLDERITEMIMPRECORD_H
#define QN_FILES_IMP_FOLDERITEMIMPRECORD_H

#include <stdint.h>

#include "support/records/RecordLayout.h"

#define QN_IMP_SLOT_DESTRUCTOR 0
#define QN_IMP_SLOT_DELETING_DESTRUCTOR 1
#define QN_IMP_SLOT_ASSIGN 2
#define QN_IMP_SLOT_CLONE 3
#define QN_IMP_SLOT_EXISTS 4
#define QN_IMP_SLOT_IS_ALIAS 5
#define QN_IMP_SLOT_IS_DIRECTORY 6
#define QN_IMP_SLOT_IS_VIRTUAL 7
#define QN_IMP_SLOT_IS_SPARE_FLAG 8
#define QN_IMP_SLOT_GET_NAME 9
#define QN_IMP_SLOT_SET_NAME 10
#define QN_IMP_SLOT_GET_PATH 11
#define QN_IMP_SLOT_GET_DISPLAY_NAME 12
#define QN_IMP_SLOT_SET_DISPLAY_NAME 13
#define QN_IMP_SLOT_GET_EXTENSION_VISIBLE 14
#define QN_IMP_SLOT_SET_EXTENSION_VISIBLE 15
#define QN_IMP_SLOT_GET_PERMISSIONS 16
#define QN_IMP_SLOT_SET_PERMISSIONS 17
#define QN_IMP_SLOT_SET_OWNER 18
#define QN_IMP_SLOT_GET_OWNER 19
#define QN_IMP_SLOT_SET_GROUP 20
#define QN_IMP_SLOT_GET_GROUP 21
#define QN_IMP_SLOT_IS_VISIBLE 22
#define QN_IMP_SLOT_SET_VISIBLE 23
#define QN_IMP_SLOT_IS_LOCKED 24
#define QN_IMP_SLOT_SET_LOCKED 25
#define QN_IMP_SLOT_GET_TYPE 26
#define QN_IMP_SLOT_GET_SAVE_INFO 27
#define QN_IMP_SLOT_GET_SHELL_PATH 28
#define QN_IMP_SLOT_GET_URL_PATH 29
#define QN_IMP_SLOT_GET_MAC_TYPE 30
#define QN_IMP_SLOT_SET_MAC_TYPE 31
#define QN_IMP_SLOT_GET_MAC_CREATOR 32
#define QN_IMP_SLOT_SET_MAC_CREATOR 33
#define QN_IMP_SLOT_GET_CREATION_DATE 34
#define QN_IMP_SLOT_SET_CREATION_DATE 35
#define QN_IMP_SLOT_GET_MODIFICATION_DATE 36
#define QN_IMP_SLOT_SET_MODIFICATION_DATE 37
#define QN_IMP_SLOT_GET_VREFNUM 38
#define QN_IMP_SLOT_GET_DIRID 39
#define QN_IMP_SLOT_GET_SPARE_VALUE_A 40
#define QN_IMP_SLOT_GET_SPARE_VALUE_B 41
#define QN_IMP_SLOT_IS_READABLE 42
#define QN_IMP_SLOT_IS_WRITEABLE 43
#define QN_IMP_SLOT_GET_LENGTH 44
#define QN_IMP_SLOT_SET_LENGTH 45
#define QN_IMP_SLOT_GET_RESOURCE_FORK_LENGTH 46
#define QN_IMP_SLOT_OPEN_STREAM 47
#define QN_IMP_SLOT_GET_SPARE_VALUE_C 48
#define QN_IMP_SLOT_GET_PARENT 49
#define QN_IMP_SLOT_FIND_FOLDER 50
#define QN_IMP_SLOT_GET_COUNT 51
#define QN_IMP_SLOT_GET_ITEM 52
#define QN_IMP_SLOT_GET_CHILD 53
#define QN_IMP_SLOT_RESOLVE_ALIAS 54
#define QN_IMP_SLOT_SPARE_HOOK 55
#define QN_IMP_SLOT_MAKE_EXECUTABLE 56
#define QN_IMP_SLOT_CREATE_AS_FOLDER 57
#define QN_IMP_SLOT_CREATE_FILE 58
#define QN_IMP_SLOT_DELETE 59
#define QN_IMP_SLOT_DELETE_TREE 60
#define QN_IMP_SLOT_COPY_FILE_TO 61
#define QN_IMP_SLOT_MOVE_FILE_TO 62
#define QN_IMP_SLOT_LAUNCH 63
#define QN_IMP_SLOT_GET_SPARE_VALUE_D 64
#define QN_IMP_SLOT_OPEN_STYLED_EDIT_FIELD 65
#define QN_IMP_SLOT_OPEN_AS_PICTURE 66
#define QN_IMP_SLOT_OPEN_AS_MOVIE 67
#define QN_IMP_SLOT_OPEN_AS_SOUND 68
#define QN_IMP_SLOT_OPEN_AS_JPEG 69
#define QN_IMP_SLOT_SAVE_AS_PICTURE 70
#define QN_IMP_SLOT_SAVE_AS_JPEG 71
#define QN_IMP_SLOT_SAVE_STYLED_EDIT_FIELD 72
#define QN_IMP_SLOT_COUNT 73
/* Unix items only. */
#define QN_IMP_SLOT_UNIX_GET_RELATIVE_PATH 73

/* Slots of the byte streams that OpenStream and CreateFile answer. */
#define QN_STREAM_SLOT_DELETING_DESTRUCTOR 1
#define QN_STREAM_SLOT_READ 2
#define QN_STREAM_SLOT_WRITE 3
#define QN_STREAM_SLOT_CLOSE 4

typedef struct FolderItemImpRecord {
  void* const* slots;
  int32_t lastError;
} FolderItemImpRecord;
QN_ASSERT_OFFSET(FolderItemImpRecord, slots, 0);
QN_ASSERT_OFFSET(FolderItemImpRecord, lastError, 4);
QN_ASSERT_SIZE(FolderItemImpRecord, 8);

#endif
