// Turning a FolderItem on disk into a virtual volume, the volume that holds
// an item, and a volume's root. The volume's values are big-endian whatever
// the host.
#include "files/folderitem/FolderItem.h"
#include "files/folderitem/VirtualVolumeClass.h"
#include "files/volumes/FolderItemImpVirtual.h"

namespace {

void UseBigEndianValues(RandomAccessMechanism* stream) {
  stream->SwapBytesOn();
  stream->swapDoubles = true;
}

}  // namespace

extern "C" {

RuntimeObject* FolderItemCreateVirtualVolume(RuntimeObject* item) {
  FolderItemImp* imp = FolderItemGetImp(item);
  if (!imp || imp->IsLocked()) return nullptr;
  RandomAccessMechanism* stream = imp->CreateFile(imp->GetType());
  if (!stream) return nullptr;
  UseBigEndianValues(stream);
  // A volume whose writing failed is no volume: the caller gets nil.
  return VirtualVolumeNew(VHFSVolume::Create(stream, true));
}

RuntimeObject* FolderItemOpenAsVirtualVolume(RuntimeObject* item) {
  FolderItemImp* imp = FolderItemGetImp(item);
  if (!imp) return nullptr;
  RandomAccessMechanism* stream = imp->OpenStream(true, true);
  if (!stream) stream = imp->OpenStream(true, false);
  if (!stream) return nullptr;
  UseBigEndianValues(stream);
  return VirtualVolumeNew(VHFSVolume::Open(stream, true));
}

RuntimeObject* folderVirtVolGetter(RuntimeObject* item, int32_t) {
  FolderItemImp* imp = FolderItemGetImp(item);
  if (!imp || !imp->IsVirtual()) return nullptr;
  RuntimeObject* volume = static_cast<FolderItemImpVirtual*>(imp)->VolumeObject();
  RuntimeLockObject(volume);
  return volume;
}

RuntimeObject* VirtVolRootGetter(RuntimeObject* object, int32_t) {
  VHFSVolume* volume = VirtualVolumeGet(object);
  if (!volume) return nullptr;
  return FolderItemNewWithImp(new FolderItemImpVirtual(object, volume->RootRef()));
}

}  // extern "C"
