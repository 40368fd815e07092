// Byte streams over files of the host file system. NewDataFile is the one
// factory the rest of the runtime uses.
#pragma once
#include <stdio.h>
#include <sys/stat.h>
#include <sys/types.h>

#include "support/streams/RandomAccessMechanism.h"

static_assert(sizeof(off_t) == 8, "files of 2 GiB and more need 64-bit offsets");

class DataFileCleaner;

enum { kDataFileReadPermission = 1, kDataFileReadWritePermission = 3 };

class DataFile : public RandomAccessMechanism {
 public:
  bool Read(void*, int32_t, int32_t* actual) override {
    if (actual) *actual = 0;
    return false;
  }
  bool Write(const void*, int32_t) override { return false; }
  bool Close() override { return false; }
  bool AtEnd() override { return GetPosition() >= GetLength(); }
  bool SetPosition(int64_t) override { return false; }
  int64_t GetLength() override { return -1; }
  bool SetLength(int64_t) override { return false; }
  int64_t GetPosition() override { return -1; }

  // Creates (or truncates) the file for reading and writing.
  virtual bool Create(const char*) { return false; }
  // Permission 1 reads, 3 reads and writes.
  virtual bool Open(const char*, int32_t) { return false; }
  // An empty name: an anonymous file that vanishes when closed. Otherwise a
  // file of that name in the process's private temporary folder, which is
  // removed at quit.
  virtual bool CreateTemporary(const char*) { return false; }
  virtual void CloseFile() {}
  virtual void FlushFile() {}
  // The open file's descriptor, for what the byte stream does not offer
  // (syncing to the disk, locks); -1 when closed or not a file.
  virtual int Descriptor() { return -1; }

  DataFileCleaner* cleaner = nullptr;
};

class UnixDataFile : public DataFile {
 public:
  ~UnixDataFile() override;
  bool Read(void* buffer, int32_t count, int32_t* actual) override;
  bool Write(const void* buffer, int32_t count) override;
  // A line and its ending: both go into the stdio buffer, which makes one
  // write of them.
  bool WriteLine(const void* text, int32_t n, const void* ending, int32_t m);
  bool Close() override;
  // Before the known length: not at the end. Otherwise, and for files
  // whose length says nothing (pipes, devices, /proc), the end is where a
  // read gets no byte; the byte is kept for the next read.
  bool AtEnd() override;
  bool SetPosition(int64_t position) override;
  // -1 where the file has no length to seek to (pipes, devices, /proc).
  int64_t GetLength() override;
  bool SetLength(int64_t length) override;
  int64_t GetPosition() override;
  void Flush() override;
  bool Create(const char* path) override;
  bool Open(const char* path, int32_t permission) override;
  bool CreateTemporary(const char* name) override;
  // Opens the file for reading and appending (every write goes to its
  // end), made when missing: one open, judged as a creation
  // (PlantedLinks.h).
  bool OpenToAppend(const char* path);
  void CloseFile() override;
  void FlushFile() override { Flush(); }
  int Descriptor() override { return file ? fileno(file) : -1; }

  FILE* file = nullptr;

 private:
  // The C library wants a positioning call between a read and a write.
  enum LastAccess { kNone, kReading, kWriting };
  void Turn(LastAccess next);
  bool Failed();  // stores errno after a failed call and answers true
  // Copies count bytes that the C library has read ahead, when its buffer
  // holds them all; answers count, or 0 (nothing taken).
  size_t TakeReadAhead(void* buffer, size_t count);
  // Before a write of count bytes: lets the C library send a write of a
  // buffer's size or more without first topping up its empty buffer.
  void SendLargeWriteWhole(size_t count);
  // known: the status of the open file, where the caller just took it.
  bool Adopt(FILE* f, const struct stat* known = nullptr);
  LastAccess mLast = kNone;
  bool mHasLength = false;  // its size tells where its bytes end (HasLength)
  int64_t mPassed = 0;     // bytes read and written: the position of a pipe
};

// A new, closed data file.
DataFile* NewDataFile();

// Closes its data file when the application has finished (or when it is
// deleted before). The data file's Close deletes it.
// The mechanism as a plain UnixDataFile (the same operation slots, not a
// subclass), or null; only its first word is read.
UnixDataFile* PlainUnixDataFile(RandomAccessMechanism* stream);

class DataFileCleaner {
 public:
  explicit DataFileCleaner(DataFile* file);
  ~DataFileCleaner();
  DataFileCleaner(const DataFileCleaner&) = delete;
  DataFileCleaner& operator=(const DataFileCleaner&) = delete;

  DataFile* file;
};

// The work of the cleaners at quit: deletes every cleaner still alive.
void CloseCleanedDataFiles();
