// The class description of FolderItem, bound to the entry points of
// FolderItem.cpp.
#include "files/FolderItem.h"
#include "objects/classes/ClassSpec.h"

namespace {

constexpr PropertySpec kProperties[] = {
    // The row carries a flag of its own beside the console-safe one.
    Property("AbsolutePath", gStringType, QN_ROUTINE(fileAbsolutePathGetter))
        .Flags(kRowConsoleSafe | 0x1),
};

// The file-system side of an item, and an item from a native path.
constexpr Routine kEntryPoints[] = {QN_ROUTINE(FolderItemGetImp), QN_ROUTINE(FolderItemFromPath)};

}  // namespace

constexpr ClassSpec kFolderItemClass =
    ClassSpec("FolderItem", FolderItemClassDefinition, sizeof(FolderItemObject))
        .ConsoleSafe()
        .Finalizer(QN_ROUTINE(FolderItemDestructor))
        .Properties(kProperties)
        .EntryPoints(kEntryPoints);

ObjectDefinition* FolderItemClassDefinition() { return DefinitionOf<kFolderItemClass>(); }
