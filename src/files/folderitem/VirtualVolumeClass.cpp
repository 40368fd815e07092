// The class description of VirtualVolume: the read-only Root and the
// destructor that writes the block map and closes the host file.
#include "files/folderitem/VirtualVolumeClass.h"
#include "objects/classes/ClassSpec.h"

namespace {

constexpr PropertySpec kProperties[] = {
    Property("Root", TypeRef::Named("FolderItem"), QN_ROUTINE(VirtVolRootGetter)).ReadOnly(),
};

}  // namespace

constexpr ClassSpec kVirtualVolumeClass =
    ClassSpec("VirtualVolume", VirtualVolumeClassDefinition, sizeof(VirtualVolumeObject))
        .ConsoleSafe()
        .Finalizer(QN_ROUTINE(VirtVolDestructor))
        .Properties(kProperties);

ObjectDefinition* VirtualVolumeClassDefinition() { return DefinitionOf<kVirtualVolumeClass>(); }
