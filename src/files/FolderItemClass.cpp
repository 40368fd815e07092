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

}  // namespace

constexpr ClassSpec kFolderItemClass =
    ClassSpec("FolderItem", FolderItemClassDefinition, sizeof(FolderItemObject))
        .ConsoleSafe()
        .Finalizer(QN_ROUTINE(FolderItemDestructor))
        .Properties(kProperties);

ObjectDefinition* FolderItemClassDefinition() { return DefinitionOf<kFolderItemClass>(); }
