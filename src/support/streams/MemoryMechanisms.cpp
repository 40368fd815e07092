/*
 * Serves byte streams from memory. Both readable kinds go through one range read, which copies
 * what lies between position and length and unscrambles the caller's copy, while the growable
 * buffer scrambles written bytes in place. Its methods keep position <= length <= allocated, so
 * spare room past the length is never read. Once its failed flag is set, writes are refused until
 * a reset or an attach clears it.
 */
#include "support/streams/MemoryMechanisms.h"

#include <string.h>

#include "support/report/FailureReport.h"

namespace {

// The part of a read that the bytes between position and length allow.
bool ReadRange(RandomAccessMechanism* m, const uint8_t* data, int32_t* position, int32_t length,
               void* buffer, int32_t count, int32_t* actual) {
  // A short read still succeeds: at position 90 of 100, asking for 25 gives 10 and true, and the
  // next read gives 0 and false. A count of 0 succeeds even at the end.
  if (actual) *actual = 0;
  if (count == 0) return true;
  if (count < 0 || *position >= length || !buffer) return false;
  int32_t n = length - *position < count ? length - *position : count;
  memcpy(buffer, data + *position, (size_t)n);
  m->UnscrambleIncoming((uint8_t*)buffer, n);
  *position += n;
  if (actual) *actual = n;
  return true;
}

int32_t Clip(int64_t p, int32_t length) { return p < 0 ? 0 : p > length ? length : (int32_t)p; }

}  // namespace

FileHandle::~FileHandle() { FreeOwnedHandle(); }

void FileHandle::FreeOwnedHandle() {
  if (ownsHandle) QN::DisposeHandle(handle);
  handle = nullptr;
}

bool FileHandle::Grow(int32_t bytes) {
  QN::SetHandleSize(handle, bytes);
  // The size read back tells whether the resize worked; allocated changes only then.
  if (QN::GetHandleSize(handle) != bytes) return false;
  allocated = bytes;
  return true;
}

bool FileHandle::Read(void* buffer, int32_t count, int32_t* actual) {
  return ReadRange(this, handle ? (const uint8_t*)*handle : nullptr, &position, length, buffer,
                   count, actual);
}

bool FileHandle::Write(const void* buffer, int32_t count) {
  if (failed) return false;
  if (count < 0 || (count > 0 && !buffer)) return false;
  if (!handle) {
    if (length != 0 || !(handle = QN::NewHandle(0))) {
      failed = true;
      return false;
    }
    allocated = 0;
    ownsHandle = true;
  }
  if (count == 0) return true;
  // Leaves room for the 2048 spare bytes too, so neither sum below can overflow.
  if (count > INT32_MAX - 2048 - position) return false;  // past what 32 bits can address
  int32_t end = position + count;
  // With nothing allocated, 50 bytes at position 100 grow the handle to 2198, so the next 2048
  // bytes fit without a resize.
  if (end > allocated && !Grow(end + 2048)) return false;
  if (end > length) length = end;
  // Taken after Grow, since a resize may move the block.
  uint8_t* at = (uint8_t*)*handle + position;
  memcpy(at, buffer, (size_t)count);
  // Scrambled in the handle, which leaves the caller's buffer as it was.
  ScrambleOutgoing(at, count);
  position = end;
  return true;
}

bool FileHandle::SetPosition(int64_t p) {
  position = Clip(p, length);
  return true;
}

bool FileHandle::SetLength(int64_t wanted) {
  // A handle holds at most 2 GiB - 1 bytes.
  if (wanted > INT32_MAX) return false;
  int32_t n = wanted < 0 ? 0 : (int32_t)wanted;
  if (n > allocated) {
    if (!handle && !(handle = QN::NewHandle(0))) return false;
    if (!Grow(n)) return false;
  }
  // Shrinking keeps the allocation for later writes; FileHandleDetach trims it.
  length = n;
  if (position > n) position = n;
  return true;
}

void FileHandleReset(FileHandle* f) {
  f->FreeOwnedHandle();
  f->handle = QN::NewHandle(0);
  f->ownsHandle = true;
  f->allocated = f->position = f->length = 0;
  f->failed = f->handle == nullptr;
}

void FileHandleAttach(FileHandle* f, QN::Handle h) {
  f->FreeOwnedHandle();
  f->handle = h;
  f->ownsHandle = false;
  f->allocated = f->length = QN::GetHandleSize(h);
  f->position = 0;
  f->failed = false;
}

QN::Handle FileHandleDetach(FileHandle* f) {
  // A failed stream gives up no handle: an owned one is freed below, an attached one is left to
  // its owner.
  QN::Handle h = f->failed ? nullptr : f->handle;
  if (h) QN::SetHandleSize(h, f->length);
  if (!h) f->FreeOwnedHandle();
  f->handle = nullptr;
  f->ownsHandle = true;
  f->allocated = f->position = f->length = 0;
  return h;
}

bool FilePtr::Read(void* buffer, int32_t count, int32_t* actual) {
  return ReadRange(this, data, &position, length, buffer, count, actual);
}

bool FilePtr::Write(const void*, int32_t) {
  QNReportAssertion(__FILE__, __LINE__, "0");
  return false;
}

bool FilePtr::SetPosition(int64_t p) {
  position = Clip(p, length);
  return true;
}

bool FilePtr::SetLength(int64_t) {
  QNReportAssertion(__FILE__, __LINE__, "0");
  return false;
}

void FilePtrSetRange(FilePtr* f, const void* data, int32_t length) {
  f->data = (const uint8_t*)data;
  // Null data or a negative length makes an empty window, which ReadRange refuses before touching
  // data.
  f->length = data && length > 0 ? length : 0;
  f->position = 0;
}

void StringStorageMechanism::SetString(const string& s) {
  mText = s;
  // Points into mText rather than s, so the window does not depend on the caller's string.
  FilePtrSetRange(this, mText.CString(), mText.Length());
}

bool StringStorageMechanism::Write(const void*, int32_t) {
  errorCode = kMechanismReadOnlyError;
  return false;
}

bool StringStorageMechanism::SetLength(int64_t) {
  errorCode = kMechanismReadOnlyError;
  return false;
}

bool StringStorageMechanism::Close() {
  mText = string();
  FilePtrSetRange(this, nullptr, 0);
  return true;
}
