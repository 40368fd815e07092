// The VirtualVolume class (its record is files/volumes/VirtualVolume.h), and
// the FolderItem members that make volumes and the volume's Root: the class
// and the FolderItem name each other, so both sit here, above the volumes.
#pragma once
#include <memory>

#include "files/volumes/VirtualVolume.h"
#include "objects/classes/ObjectDefinition.h"

ObjectDefinition* VirtualVolumeClassDefinition();
extern const ClassSpec kVirtualVolumeClass;
// A new VirtualVolume (one reference, the caller's) owning a valid volume;
// nil, the volume destroyed (its host file closed), otherwise.
RuntimeObject* VirtualVolumeNew(std::unique_ptr<VHFSVolume> volume);

// Defined in FolderItemVolumes.cpp and VirtualVolume.cpp.
extern "C" {
RuntimeObject* FolderItemCreateVirtualVolume(RuntimeObject* item);
RuntimeObject* FolderItemOpenAsVirtualVolume(RuntimeObject* item);
RuntimeObject* folderVirtVolGetter(RuntimeObject* item, int32_t parameter);
RuntimeObject* VirtVolRootGetter(RuntimeObject* volume, int32_t parameter);
void VirtVolDestructor(RuntimeObject* volume);
}
