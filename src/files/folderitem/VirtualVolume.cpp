// The dialect's VirtualVolume: the object that owns a volume. The
// FolderItem members that make volumes and the volume's Root are in
// FolderItemVolumes.cpp.
#include "files/folderitem/VirtualVolumeClass.h"

#include "objects/classes/DefinitionConverter.h"

namespace {

VirtualVolumeObject* Fields(RuntimeObject* object) {
  return reinterpret_cast<VirtualVolumeObject*>(object);
}

}  // namespace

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
