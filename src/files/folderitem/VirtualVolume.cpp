// The dialect's VirtualVolume: the object that owns a volume. The
// FolderItem members that make volumes and the volume's Root are with the
// FolderItem (files/folderitem/FolderItemVolumes.cpp).
#include "files/volumes/VirtualVolume.h"

#include "objects/classes/DefinitionConverter.h"

namespace {

VirtualVolumeObject* Fields(RuntimeObject* object) {
  return reinterpret_cast<VirtualVolumeObject*>(object);
}

}  // namespace

VHFSVolume* VirtualVolumeGet(RuntimeObject* object) {
  return object ? Fields(object)->mVolume : nullptr;
}

RuntimeObject* VirtualVolumeNew(std::unique_ptr<VHFSVolume> volume) {
  if (!volume || !volume->IsValid()) return nullptr;
  RuntimeObject* object = DefinitionNewInstance(VirtualVolumeClassDefinition());
  if (object) Fields(object)->mVolume = volume.release();
  return object;
}

extern "C" {

void VirtVolDestructor(RuntimeObject* object) {
  if (!object) return;
  delete Fields(object)->mVolume;
  Fields(object)->mVolume = nullptr;
}

}  // extern "C"
