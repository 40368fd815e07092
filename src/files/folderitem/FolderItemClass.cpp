// The class description of FolderItem, bound to the entry points of
// FolderItemProperties.cpp, FolderItemPaths.cpp, FolderItemMembers.cpp and
// FolderItemStreams.cpp.
#include "builtins/dates/Date.h"
#include "files/folderitem/FolderItem.h"
#include "files/folderitem/Permissions.h"
#include "files/folderitem/ResourceFork.h"
#include "files/folderitem/VirtualVolumeClass.h"
#include "files/streams/BinaryStream.h"
#include "files/streams/TextInputStream.h"
#include "files/streams/TextOutputStream.h"
#include "graphics/pictures/Picture.h"
#include "graphics/media/Movie.h"
#include "graphics/sound/Sound.h"
#include "objects/classes/ClassSpec.h"

namespace {

// Describes the FolderItem class to the runtime as constant tables and binds each name a program
// can use to the routine that serves it. Property rows, method rows and entry points are gathered
// into one class specification, from which the definition getter at the end obtains the runtime
// definition. Rows refer to classes through getters such as this one, so a row can name FolderItem
// itself while the tables are still being built as constants. The flags on a method row decide
// whether console applications may use it, and overloads are told apart by their parameter lists.
constexpr DefinitionGetter kItem = FolderItemClassDefinition;
// Property rows carry a flag of their own beside the console-safe one.
constexpr uint32_t kPropertyFlags = kRowConsoleSafe | kRowRunTimeOnly;
// Members usable in any application, and those that need a graphical one.
constexpr uint32_t kAny = kRowConsoleSafe, kGui = 0;

// A property given no setter carries an empty Routine, which is how read-only rows such as Count
// and Exists are written. The flags are applied here so that a new row cannot miss them.
constexpr PropertySpec P(const char* name, TypeRef type, Routine getter, Routine setter = Routine()) {
  return Property(name, type, getter, setter).Flags(kPropertyFlags);
}

// A folder the item's side finds by a four-character code.
constexpr PropertySpec Folder(const char* name, uint32_t code) {
  // The folder properties share one getter and differ only in the parameter stored with the row.
  // That parameter reaches folderFindFolder as its second argument, the position other getters
  // leave unnamed and ignore.
  return P(name, kItem, QN_ROUTINE(folderFindFolder)).Parameter((int32_t)code);
}

// Packs the first character into the highest byte, so "desk" becomes 0x6465736B. This is the
// reverse of CodeText and CodeOf, which put the first character lowest, so the two kinds of code
// must not be mixed. The array of five takes four characters and the closing zero, so a longer
// literal does not compile. The step through uint8_t keeps a character above 127 from spreading
// its sign into the higher bytes.
constexpr uint32_t Code(const char (&c)[5]) {
  return (uint32_t)(uint8_t)c[0] << 24 | (uint32_t)(uint8_t)c[1] << 16 |
         (uint32_t)(uint8_t)c[2] << 8 | (uint32_t)(uint8_t)c[3];
}

// A getter receives the item and the row's parameter; a setter receives the new value after those
// two. The declared type has to agree with what the routine returns or takes: a gStringType row
// goes with stringStorage*, a gBooleanType row with bool, and a class row with RuntimeObject*.
constexpr PropertySpec kProperties[] = {
    P("AbsolutePath", gStringType, QN_ROUTINE(fileAbsolutePathGetter)),
    P("Count", gIntegerType, QN_ROUTINE(fileCountGetter)),
    P("Name", gStringType, QN_ROUTINE(fileNameGetter), QN_ROUTINE(fileNameSetter)),
    P("DisplayName", gStringType, QN_ROUTINE(FileDisplayNameGetter)),
    P("Length", gIntegerType, QN_ROUTINE(fileSizeGetter)),
    P("ResourceForkLength", gIntegerType, QN_ROUTINE(fileRFSizeGetter)),
    P("ExtensionVisible", gBooleanType, QN_ROUTINE(FileExtensionVisibleGetter),
      QN_ROUTINE(FileExtensionVisibleSetter)),
    P("Locked", gBooleanType, QN_ROUTINE(fileLockedGetter), QN_ROUTINE(fileLockedSetter)),
    P("Exists", gBooleanType, QN_ROUTINE(fileExistsGetter)),
    P("Alias", gBooleanType, QN_ROUTINE(fileAliasGetter)),
    P("Visible", gBooleanType, QN_ROUTINE(fileVisibleGetter), QN_ROUTINE(fileVisibleSetter)),
    P("Directory", gBooleanType, QN_ROUTINE(fileDirectoryGetter)),
    P("Type", gStringType, QN_ROUTINE(fileTypeGetter)),
    P("Parent", kItem, QN_ROUTINE(folderParentGetter)),
    P("CreationDate", DateClassDefinition, QN_ROUTINE(folderGetCreation),
      QN_ROUTINE(folderSetCreation)),
    P("ModificationDate", DateClassDefinition, QN_ROUTINE(folderGetModified),
      QN_ROUTINE(folderSetModified)),
    P("MacType", gStringType, QN_ROUTINE(fileMacTypeGetter), QN_ROUTINE(fileMacTypeSetter)),
    P("MacCreator", gStringType, QN_ROUTINE(fileMacCreatorGetter),
      QN_ROUTINE(fileMacCreatorSetter)),
    Folder("DesktopFolder", Code("desk")),
    Folder("TrashFolder", Code("trsh")),
    Folder("SharedTrashFolder", Code("empt")),
    Folder("TemporaryFolder", Code("temp")),
    P("IsReadable", gBooleanType, QN_ROUTINE(FolderItemIsCurrentlyReadable)),
    P("IsWriteable", gBooleanType, QN_ROUTINE(FolderItemIsCurrentlyWriteable)),
    P("LastErrorCode", gIntegerType, QN_ROUTINE(FolderItemGetLastError),
      QN_ROUTINE(FolderItemSetLastError)),
    P("MacVRefNum", gIntegerType, QN_ROUTINE(fileVRefNumGetter)),
    P("MacDirID", gIntegerType, QN_ROUTINE(fileDirIDGetter)),
    P("ShellPath", gStringType, QN_ROUTINE(FileShellPathGetter)),
    P("URLPath", gStringType, QN_ROUTINE(FileURLGetter)),
    P("Group", gStringType, QN_ROUTINE(FolderItemGroupGetter), QN_ROUTINE(FolderItemGroupSetter)),
    P("Owner", gStringType, QN_ROUTINE(FolderItemOwnerGetter), QN_ROUTINE(FolderItemOwnerSetter)),
    P("VirtualVolume", VirtualVolumeClassDefinition, QN_ROUTINE(folderVirtVolGetter)),
};

// The mode decides how ResolvePath reads the text: native path, shell path or URL. An unknown mode
// yields no item side, which the constructor reports as an invalid path.
constexpr ParameterSpec kPath[] = {{"Path", gStringType}, Optional("pathMode", gIntegerType)};
// Distinguishes the copying constructor from the path constructor by type alone, since both accept
// a single argument. A nil source raises an exception.
constexpr ParameterSpec kSource[] = {{"Source", kItem}};
// Item and TrueItem count from 1. OpenResourceMovie uses the same list but ignores the index.
constexpr ParameterSpec kIndex[] = {{"Index", gIntegerType}};
constexpr ParameterSpec kName[] = {{"Name", gStringType}};
// No default value is written here, unlike Activate below, which states 1.
constexpr ParameterSpec kReadWrite[] = {Optional("ReadWrite", gBooleanType)};
// CreateBinaryFile and CreateResourceFork share this list; the second ignores the type and answers
// nil.
constexpr ParameterSpec kType[] = {{"Type", gStringType}};
// The default of 1 means that a plain Launch call activates the launched application.
constexpr ParameterSpec kActivate[] = {Optional("Activate", gBooleanType, 1)};
// The required text separates this overload from the other Launch: a call with no argument or only
// a boolean matches the list above, a call starting with text matches this one.
constexpr ParameterSpec kLaunch[] = {{"Parameters", gStringType},
                                     Optional("Activate", gBooleanType, 1)};
// Used by both copy and move, which raise an exception for a nil destination before they look at
// the item.
constexpr ParameterSpec kDestination[] = {{"Destination", kItem}};
constexpr ParameterSpec kSaveInfo[] = {{"RelativeTo", kItem}, Optional("Mode", gIntegerType)};
// Takes the bytes GetSaveInfo returned. They travel in a string but are raw data, so converting
// their encoding would damage them.
constexpr ParameterSpec kSaveInfoText[] = {{"SaveInfo", gStringType}};
// The type is given by name instead of by a definition getter, so this table needs no header for
// EditField.
constexpr ParameterSpec kField[] = {{"Field", TypeRef::Named("EditField")}};
constexpr ParameterSpec kImage[] = {{"Image", PictureClassDefinition}};
// Format is declared as text although it holds a whole number; FolderItemSaveAsPicture parses it
// and treats empty text as format 0.
constexpr ParameterSpec kImageFormat[] = {{"Image", PictureClassDefinition},
                                          Optional("Format", gStringType)};

// Rows with the same name are overloads, and each needs a different parameter list or type.
// Permissions appears twice: the integer row can be read and assigned, while the row of the
// Permissions class has an empty getter and can only be assigned. Rows marked kGui lack the
// console-safe flag, so choose the flag by what the routine needs, not by its neighbours.
constexpr MethodSpec kMethods[] = {
    Sub("Constructor", QN_ROUTINE(FolderItemPathCtorNoParams)).Flags(kAny),
    Sub("Constructor", kPath, QN_ROUTINE(FolderItemPathCtor)).Flags(kAny),
    Sub("Constructor", kSource, QN_ROUTINE(FolderItemCopyCtor)).Flags(kAny),
    Function("Item", kItem, kIndex, QN_ROUTINE(FolderItemItem)).Flags(kAny),
    Function("TrueItem", kItem, kIndex, QN_ROUTINE(FolderItemTrueItem)).Flags(kAny),
    Function("Child", kItem, kName, QN_ROUTINE(FolderChild)).Flags(kAny),
    Function("TrueChild", kItem, kName, QN_ROUTINE(FolderTrueChild)).Flags(kAny),
    Function("OpenAsTextFile", TextInputStreamClassDefinition, QN_ROUTINE(FolderItemOpenTextFile))
        .Flags(kAny),
    Function("AppendToTextFile", TextOutputStreamClassDefinition,
             QN_ROUTINE(FolderItemAppendTextFile))
        .Flags(kAny),
    Function("CreateTextFile", TextOutputStreamClassDefinition,
             QN_ROUTINE(FolderItemCreateTextFile))
        .Flags(kAny),
    Function("OpenAsBinaryFile", BinaryStreamClassDefinition, kReadWrite,
             QN_ROUTINE(FolderItemOpenBinaryFile))
        .Flags(kAny),
    Function("CreateBinaryFile", BinaryStreamClassDefinition, kType,
             QN_ROUTINE(FolderItemCreateBinaryFile))
        .Flags(kAny),
    Function("OpenResourceFork", ResourceForkClassDefinition, QN_ROUTINE(folderOpenResourceFork))
        .Flags(kAny),
    Function("CreateResourceFork", ResourceForkClassDefinition, kType,
             QN_ROUTINE(folderCreateResourceFork))
        .Flags(kAny),
    Function("OpenAsPicture", PictureClassDefinition, QN_ROUTINE(FolderItemOpenImage)).Flags(kGui),
    Function("OpenAsVectorPicture", PictureClassDefinition, QN_ROUTINE(FolderItemOpenVectorImage))
        .Flags(kGui),
    Function("OpenAsSound", SoundClassDefinition, QN_ROUTINE(FolderItemOpenSound)).Flags(kGui),
    Function("OpenAsMovie", MovieClassDefinition, QN_ROUTINE(FolderItemOpenMovie)).Flags(kGui),
    Function("OpenResourceMovie", MovieClassDefinition, kIndex,
             QN_ROUTINE(FolderItemOpenResourceMovie))
        .Flags(kGui),
    Sub("OpenStyledEditField", kField, QN_ROUTINE(FolderItemOpenStyledEditField)).Flags(kGui),
    Sub("SaveStyledEditField", kField, QN_ROUTINE(FolderItemSaveStyledEditField)).Flags(kGui),
    Sub("SaveAsPicture", kImageFormat, QN_ROUTINE(FolderItemSaveAsPicture)).Flags(kGui),
    Sub("SaveAsJPEG", kImage, QN_ROUTINE(FolderItemSaveAsJPEG)).Flags(kGui),
    Sub("Delete", QN_ROUTINE(FolderItemDelete)).Flags(kAny),
    Sub("CreateAsFolder", QN_ROUTINE(FolderItemCreateAsFolder)).Flags(kAny),
    Sub("Launch", kActivate, QN_ROUTINE(FolderItemLaunch)).Flags(kGui),
    Sub("Launch", kLaunch, QN_ROUTINE(FolderItemLaunchWithParameters)).Flags(kGui),
    Sub("CopyFileTo", kDestination, QN_ROUTINE(FolderItemCopyFileTo)).Flags(kAny),
    Sub("MoveFileTo", kDestination, QN_ROUTINE(FolderItemMoveFileTo)).Flags(kAny),
    Function("GetSaveInfo", gStringType, kSaveInfo, QN_ROUTINE(FolderItemGetSaveInfo))
        .Flags(kAny),
    Function("GetRelative", kItem, kSaveInfoText, QN_ROUTINE(FolderItemGetRelative)).Flags(kAny),
    Function("CreateVirtualVolume", VirtualVolumeClassDefinition,
             QN_ROUTINE(FolderItemCreateVirtualVolume))
        .Flags(kAny),
    Function("OpenAsVirtualVolume", VirtualVolumeClassDefinition,
             QN_ROUTINE(FolderItemOpenAsVirtualVolume))
        .Flags(kAny),
    Sub("_MakeFileExecutable", QN_ROUTINE(FolderItemImpMakeFileExecutable)).Flags(kAny),
    Function("Permissions", gIntegerType, QN_ROUTINE(FolderItemGetPermissions))
        .Setter(QN_ROUTINE(FolderItemSetPermissionsInteger))
        .Flags(kAny),
    Function("Permissions", PermissionsClassDefinition, Routine())
        .Setter(QN_ROUTINE(FolderItemSetPermissionsClass))
        .Flags(kAny),
};

// Paths to items and back, for the runtime, other layers and plug-ins.
constexpr Routine kEntryPoints[] = {
    QN_ROUTINE(FolderItemGetImp),         QN_ROUTINE(FolderItemFromPath),
    QN_ROUTINE(QUILpathFromFolderItem),   QN_ROUTINE(FolderItemGetPathCString),
    QN_ROUTINE(RuntimeGetFolderItem),     QN_ROUTINE(RuntimeGetTrueFolderItem),
    QN_ROUTINE(FolderItemOpenAsJPEG),
};

}  // namespace

// The instance size comes from FolderItemObject, so a field added to that struct is covered
// without a change here. The class as a whole is console-safe even though some of its method rows
// are not; the row flags make that finer distinction.
constexpr ClassSpec kFolderItemClass =
    ClassSpec("FolderItem", FolderItemClassDefinition, sizeof(FolderItemObject))
        .ConsoleSafe()
        .Finalizer(QN_ROUTINE(FolderItemDestructor))
        .Properties(kProperties)
        .Methods(kMethods)
        .EntryPoints(kEntryPoints);

// The specification is passed as a template argument, which is why it must be a compile-time
// constant.
ObjectDefinition* FolderItemClassDefinition() { return DefinitionOf<kFolderItemClass>(); }
