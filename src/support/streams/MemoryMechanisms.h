// Byte streams over memory: a growable buffer held in a handle, a read-only
// window onto bytes, and a read-only stream over the bytes of a string.
#pragma once
#include "support/streams/RandomAccessMechanism.h"
#include "support/memory/Toolbox.h"

// A growable byte buffer in a toolbox handle.
class FileHandle : public RandomAccessMechanism {
 public:
  FileHandle() = default;  // no handle yet; one is made on the first write
  ~FileHandle() override;

  bool Read(void* buffer, int32_t count, int32_t* actual) override;
  bool Write(const void* buffer, int32_t count) override;
  bool Close() override { return !failed; }
  bool AtEnd() override { return position >= length; }
  bool SetPosition(int64_t p) override;
  int64_t GetLength() override { return length; }
  bool SetLength(int64_t n) override;
  int64_t GetPosition() override { return position; }

  int32_t allocated = 0;  // bytes allocated in the handle
  int32_t position = 0;
  int32_t length = 0;     // the logical end
  bool failed = false;
  bool ownsHandle = true;
  QN::Handle handle = nullptr;

 private:
  bool Grow(int32_t bytes);
  void FreeOwnedHandle();
  friend void FileHandleReset(FileHandle*);
  friend void FileHandleAttach(FileHandle*, QN::Handle);
  friend QN::Handle FileHandleDetach(FileHandle*);
};

// Frees an owned handle and starts over with a new empty handle.
void FileHandleReset(FileHandle* f);
// Frees an owned handle, then reads and writes the given one (not owned).
void FileHandleAttach(FileHandle* f, QN::Handle h);
// The handle trimmed to the length, for the caller; the mechanism is left
// empty. Null when the mechanism has failed.
QN::Handle FileHandleDetach(FileHandle* f);

// A read-only window onto bytes that someone else owns.
class FilePtr : public RandomAccessMechanism {
 public:
  bool Read(void* buffer, int32_t count, int32_t* actual) override;
  bool Write(const void* buffer, int32_t count) override;
  bool Close() override { return true; }
  bool AtEnd() override { return position >= length; }
  bool SetPosition(int64_t p) override;
  int64_t GetLength() override { return length; }
  bool SetLength(int64_t n) override;
  int64_t GetPosition() override { return position; }

  const uint8_t* data = nullptr;
  int32_t position = 0;
  int32_t length = 0;
};

void FilePtrSetRange(FilePtr* f, const void* data, int32_t length);

// Reads the text bytes of a string, which it keeps alive until closed.
class StringStorageMechanism : public FilePtr {
 public:
  ~StringStorageMechanism() override { Close(); }
  void SetString(const string& s);
  // Read-only: errorCode 100, no report.
  bool Write(const void* buffer, int32_t count) override;
  bool SetLength(int64_t n) override;
  bool Close() override;

 private:
  string mText;
};
