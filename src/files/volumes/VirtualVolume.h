// The VirtualVolume class: an object that owns one open hierarchical volume
// and through it the host file. Every FolderItem inside the volume and every
// open file stream of it holds the object locked, so the host file stays
// open while any of them lives and closes when the last reference goes.
#pragma once
#include <stddef.h>

#include <memory>

#include "files/volumes/VHFSVolume.h"
#include "objects/core/RuntimeObject.h"
#include "objects/classes/ObjectDefinition.h"

struct VirtualVolumeObject {
  RuntimeObject header;
  VHFSVolume* mVolume;  // owned; null once destroyed
};
static_assert(offsetof(VirtualVolumeObject, mVolume) == 24, "the volume follows the header");

ObjectDefinition* VirtualVolumeClassDefinition();
extern const ClassSpec kVirtualVolumeClass;
// The volume the object holds; null for nil or a destroyed volume.
VHFSVolume* VirtualVolumeGet(RuntimeObject* object);
// A new VirtualVolume (one reference, the caller's) owning a valid volume;
// nil, the volume destroyed (its host file closed), otherwise.
RuntimeObject* VirtualVolumeNew(std::unique_ptr<VHFSVolume> volume);

// The FolderItem members that make volumes and the volume's Root, defined
// with the FolderItem (files/folderitem/FolderItemVolumes.cpp), which sits
// above the volumes.
extern "C" {
RuntimeObject* FolderItemCreateVirtualVolume(RuntimeObject* item);
RuntimeObject* FolderItemOpenAsVirtualVolume(RuntimeObject* item);
RuntimeObject* folderVirtVolGetter(RuntimeObject* item, int32_t parameter);
RuntimeObject* VirtVolRootGetter(RuntimeObject* volume, int32_t parameter);
void VirtVolDestructor(RuntimeObject* volume);
}
