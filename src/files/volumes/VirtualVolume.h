// The record of the dialect's VirtualVolume: an object that owns one open
// hierarchical volume and through it the host file. Every FolderItem inside
// the volume and every open file stream of it holds the object locked, so
// the host file stays open while any of them lives and closes when the last
// reference goes. The class itself, whose Root is a FolderItem, is with the
// FolderItem (files/folderitem/VirtualVolumeClass.h); the volume's items
// read the record.
#pragma once
#include <stddef.h>

#include "files/volumes/VHFSVolume.h"
#include "objects/core/RuntimeObject.h"

struct VirtualVolumeObject {
  RuntimeObject header;
  VHFSVolume* mVolume;  // owned; null once destroyed
};
static_assert(offsetof(VirtualVolumeObject, mVolume) == 24, "the volume follows the header");

// The volume the object holds; null for nil or a destroyed volume.
inline VHFSVolume* VirtualVolumeGet(RuntimeObject* object) {
  return object ? reinterpret_cast<VirtualVolumeObject*>(object)->mVolume : nullptr;
}
