// The class description of the SpecialFolder module: one read-only
// FolderItem property per folder code, all answered by GetSpecialFolder
// with the code as the row's parameter.
#include "files/folderitem/FolderItem.h"
#include "files/special/SpecialFolder.h"
#include "objects/classes/ClassSpec.h"

namespace {

// The rows share one getter and differ only in the parameter, which arrives as the getter's code
// argument: reading Temporary calls GetSpecialFolder with 1001.
constexpr PropertySpec Folder(const char* name, int32_t code) {
  return Property(name, FolderItemClassDefinition, QN_ROUTINE(GetSpecialFolder)).Parameter(code);
}

// A row's code is written out and does not follow from its place: 1028 is not used, and
// SharedPreferences has 1046 although it stands between 1033 and 1034. Inserting or moving a row
// therefore must not renumber the others.
constexpr PropertySpec kProperties[] = {
    Folder("Trash", 1000),
    Folder("Temporary", 1001),
    Folder("Fonts", 1002),
    Folder("ApplicationData", 1003),
    Folder("ShutdownItems", 1004),
    Folder("StartupItems", 1005),
    Folder("Preferences", 1006),
    Folder("Extensions", 1007),
    Folder("ControlPanels", 1008),
    Folder("Desktop", 1009),
    Folder("Documents", 1010),
    Folder("AppleMenu", 1011),
    Folder("System", 1012),
    Folder("SharedApplicationData", 1013),
    Folder("SharedDesktop", 1014),
    Folder("Favorites", 1015),
    Folder("SharedFavorites", 1016),
    Folder("SharedDocuments", 1017),
    Folder("Cookies", 1018),
    Folder("History", 1019),
    Folder("InternetCache", 1020),
    Folder("Music", 1021),
    Folder("Pictures", 1022),
    Folder("Applications", 1023),
    Folder("SharedApplications", 1024),
    Folder("RecentItems", 1025),
    Folder("SendTo", 1026),
    Folder("Windows", 1027),
    Folder("SharedStartupItems", 1029),
    Folder("Templates", 1030),
    Folder("SharedTemplates", 1031),
    Folder("NetworkPlaces", 1032),
    Folder("Printers", 1033),
    Folder("SharedPreferences", 1046),
    Folder("Etc", 1034),
    Folder("Bin", 1035),
    Folder("UserBin", 1036),
    Folder("SBin", 1037),
    Folder("UserSBin", 1038),
    Folder("Var", 1039),
    Folder("VarLog", 1040),
    Folder("UserHome", 1041),
    Folder("Home", 1042),
    Folder("Mount", 1043),
    Folder("Library", 1044),
    Folder("UserLibrary", 1045),
};

constexpr ParameterSpec kCode[] = {{"FourCharCode", gStringType}};
// GetFromCode ends in the same lookup as the properties, but its number is packed from the text's
// bytes and not parsed from digits: "1001" becomes 0x31303031, not 1001.
constexpr MethodSpec kMethods[] = {
    Function("GetFromCode", FolderItemClassDefinition, kCode,
             QN_ROUTINE(GetSpecialFolderFromCode)),
};

// Both names lead to the same result, since getSpecialFolderObject just calls
// systemGetSpecialFoldersClass.
constexpr Routine kEntryPoints[] = {QN_ROUTINE(systemGetSpecialFoldersClass),
                                    QN_ROUTINE(getSpecialFolderObject)};

}  // namespace

// The extern declaration in the header gives this constant external linkage, which a constexpr at
// namespace scope would not have by itself. The spec and SpecialFolderClassDefinition refer to
// each other; that works because the spec holds the function and does not call it here.
constexpr ClassSpec kSpecialFolderClass =
    ClassSpec("SpecialFolder", SpecialFolderClassDefinition)
        .ConsoleSafe()
        .Properties(kProperties)
        .Methods(kMethods)
        .EntryPoints(kEntryPoints);

ObjectDefinition* SpecialFolderClassDefinition() { return DefinitionOf<kSpecialFolderClass>(); }
