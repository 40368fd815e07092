// An item file of a virtual volume held open for the length of one
// operation of the hierarchical layer.
#pragma once
#include <stdint.h>

#include "files/volumes/VFSVolume.h"

class OpenVolumeItem {
 public:
  // Only item idnums open: not the free blocks, not the metadata file.
  OpenVolumeItem(VFSVolume* volume, uint32_t idnum)
      : mVolume(volume),
        mHandle(volume && volume->IsValid() && idnum >= QN_VOLUME_ROOT_IDNUM
                    ? volume->OpenFile(idnum)
                    : (int16_t)-1) {}
  ~OpenVolumeItem() {
    if (mHandle >= 0) mVolume->CloseFile(mHandle);
  }
  OpenVolumeItem(const OpenVolumeItem&) = delete;
  OpenVolumeItem& operator=(const OpenVolumeItem&) = delete;

  bool IsOpen() const { return mHandle >= 0; }
  int16_t Handle() const { return mHandle; }
  // Hands the handle over to a stream that closes it.
  int16_t Release() {
    int16_t handle = mHandle;
    mHandle = -1;
    return handle;
  }

  bool Seek(double position) { return mHandle >= 0 && mVolume->SeekFile(mHandle, position); }
  bool ReadLong(double at, uint32_t* value) {
    return Seek(at) && mVolume->ReadLong(mHandle, value);
  }
  bool ReadDouble(double at, double* value) {
    return Seek(at) && mVolume->ReadDouble(mHandle, value);
  }
  bool WriteLong(double at, uint32_t value) {
    return Seek(at) && mVolume->WriteLong(mHandle, value);
  }
  bool WriteDouble(double at, double value) {
    return Seek(at) && mVolume->WriteDouble(mHandle, value);
  }

 private:
  VFSVolume* mVolume;
  int16_t mHandle;
};
