// A file inside a virtual volume as a byte stream, for the binary and text
// streams of the dialect. Positions count from the file's data, after the
// item's 256-byte head. The stream holds its volume's owner object (the
// VirtualVolume) locked, so the volume outlives it; without an owner the
// caller keeps the volume alive until the stream is closed.
#pragma once
#include <stdint.h>

#include "objects/core/ObjectRef.h"
#include "support/streams/RandomAccessMechanism.h"

class VFSVolume;

class VFile : public RandomAccessMechanism {
 public:
  // Takes over an open handle of the volume; length from the item's size.
  VFile(VFSVolume* volume, int16_t handle, double length);
  ~VFile() override;

  bool Read(void* buffer, int32_t count, int32_t* actual) override;
  bool Write(const void* buffer, int32_t count) override;
  bool Close() override;
  bool AtEnd() override { return mPosition >= mLength; }
  bool SetPosition(int64_t position) override;
  int64_t GetLength() override { return mLength; }
  // The length only: no blocks are freed or added.
  bool SetLength(int64_t length) override;
  int64_t GetPosition() override { return mPosition; }
  // Stores the length in the item, then flushes the volume.
  void Flush() override;

  // Locks the new owner, unlocks the old one.
  void SetOwner(RuntimeObject* owner);
  RuntimeObject* Owner() const { return mOwner.Get(); }
  bool IsOpen() const { return mHandle != kClosed; }

 private:
  static const uint16_t kClosed = 65535;
  bool StoreLength();
  // Takes the host file's error into errorCode; true when there was none.
  bool NoteDiskError();
  bool SeekIfPending();

  VFSVolume* mVolume;
  ObjectRef mOwner;
  uint16_t mHandle;
  int32_t mPosition = 0;
  bool mSeekPending = true;
  int32_t mLength;
};
