// Turning a FolderItem on disk into a virtual volume, the volume that holds
// an item, and a volume's root. The volume's values are big-endian whatever
// the host.
#include <errno.h>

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
  // A volume whose writing failed is no volume: the caller gets nil, and
  // the item the reason.
  std::unique_ptr<VHFSVolume> volume = VHFSVolume::Create(stream, true);
  if (volume && !volume->IsValid()) imp->lastError = stream->errorCode ? stream->errorCode : EIO;
  return VirtualVolumeNew(std::move(volume));
}

RuntimeObject* FolderItemOpenAsVirtualVolume(RuntimeObject* item) {
  FolderItemImp* imp = FolderItemGetImp(item);
  if (!imp) return nullptr;
  RandomAccessMechanism* stream = imp->OpenStream(true, true);
  if (!stream) stream = imp->OpenStream(true, false);
  if (!stream) return nullptr;
  UseBigEndianValues(stream);
  // A file that holds no volume: EINVAL, unless reading it failed.
  std::unique_ptr<VHFSVolume> volume = VHFSVolume::Open(stream, true);
  if (volume && !volume->IsValid()) imp->lastError = stream->errorCode ? stream->errorCode : EINVAL;
  return VirtualVolumeNew(std::move(volume));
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
