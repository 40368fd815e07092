#include "files/volumes/VFile.h"

#include <errno.h>
#include <math.h>

#include "files/volumes/VFSVolume.h"

// The longest data a file can have: its head and data within 32 bits.
static const double kMaxLength = (double)INT32_MAX - QN_VOLUME_FILE_DATA;

VFile::VFile(VFSVolume* volume, int16_t handle, double length)
    : mVolume(volume), mHandle(handle < 0 ? kClosed : (uint16_t)handle) {
  // A damaged size field gives a length the data could have.
  mLength = length >= 0 && length <= kMaxLength ? (int32_t)length : 0;
}

VFile::~VFile() {
  if (IsOpen()) Close();
}

void VFile::SetOwner(RuntimeObject* owner) {
  mOwner = owner ? ObjectRef(owner) : ObjectRef();
}

bool VFile::SeekIfPending() {
  if (!mSeekPending) return true;
  if (!mVolume->SeekFile((int16_t)mHandle, QN_VOLUME_FILE_DATA + (double)mPosition)) return false;
  mSeekPending = false;
  return true;
}

bool VFile::Read(void* buffer, int32_t count, int32_t* actual) {
  if (actual) *actual = 0;
  if (!IsOpen()) return false;
  if (count < 0) return true;
  if (count > mLength - mPosition) count = mLength > mPosition ? mLength - mPosition : 0;
  if (!SeekIfPending()) return false;
  double read = count;
  bool ok = mVolume->ReadFile((int16_t)mHandle, &read, buffer);
  mPosition += (int32_t)read;
  if (actual) *actual = (int32_t)read;
  return ok;
}

bool VFile::Write(const void* buffer, int32_t count) {
  if (!IsOpen()) return false;
  if (count <= 0) return true;
  if (count > kMaxLength - mPosition) return false;
  mVolume->TakeDiskError();  // an earlier one is not this write's
  if (!SeekIfPending() || !mVolume->WriteFile((int16_t)mHandle, buffer, count)) {
    // Part of it may have gone: the volume's position is not known.
    mSeekPending = true;
    if (NoteDiskError()) errorCode = EIO;  // refused without a host error
    return false;
  }
  mPosition += count;
  if (mPosition > mLength) mLength = mPosition;
  return true;
}

bool VFile::SetPosition(int64_t position) {
  if (!IsOpen() || position < 0 || position > kMaxLength) return false;
  if (!mVolume->SeekFile((int16_t)mHandle, QN_VOLUME_FILE_DATA + (double)position)) return false;
  mPosition = (int32_t)position;
  mSeekPending = false;
  return true;
}

bool VFile::SetLength(int64_t length) {
  if (!IsOpen() || length < 0 || length > kMaxLength) return false;
  mLength = (int32_t)length;
  return true;
}

bool VFile::StoreLength() {
  double stored = 0;
  // The size lies before the data: the next read or write seeks back.
  mSeekPending = true;
  if (!mVolume->SeekFile((int16_t)mHandle, 0) || !mVolume->ReadDouble((int16_t)mHandle, &stored))
    return false;
  if (stored == mLength) return true;
  return mVolume->SeekFile((int16_t)mHandle, 0) &&
         mVolume->WriteDouble((int16_t)mHandle, (double)mLength);
}

bool VFile::NoteDiskError() {
  int32_t error = mVolume->TakeDiskError();
  if (error) errorCode = error;
  return error == 0;
}

void VFile::Flush() {
  if (!IsOpen()) return;
  mVolume->TakeDiskError();
  bool stored = StoreLength();
  mVolume->Flush();
  if (NoteDiskError() && !stored) errorCode = EIO;
}

bool VFile::Close() {
  if (!IsOpen()) return false;
  // The bytes still buffered for the host file go out now: a close that
  // cannot write them has failed, and says why.
  mVolume->TakeDiskError();
  bool stored = StoreLength();
  mVolume->Flush();
  bool flushed = NoteDiskError();
  if (flushed && !stored) errorCode = EIO;
  stored = stored && flushed;
  mVolume->CloseFile((int16_t)mHandle);
  mHandle = kClosed;
  mVolume = nullptr;
  // Last: the owner may be what keeps the volume alive.
  mOwner.Reset();
  return stored;
}
