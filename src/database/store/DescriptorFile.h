// A data file over a descriptor the store opened itself, relative to a
// folder it reached (Journal.h: the journal's file): the stream the store's
// reads, writes and syncs (StreamIO.h) take, with no name looked up again
// and no buffer of the C library between (each read or write is one pread
// or pwrite at the stream's position).
#pragma once
#include "support/streams/DataFile.h"

namespace qndb {

class DescriptorFile : public DataFile {
 public:
  // Owns fd (closed by Close or the destructor).
  explicit DescriptorFile(int fd) : mFd(fd) {}
  ~DescriptorFile() override;

  bool Read(void* buffer, int32_t count, int32_t* actual) override;
  bool Write(const void* buffer, int32_t count) override;
  bool Close() override;
  bool SetPosition(int64_t position) override;
  int64_t GetLength() override;
  bool SetLength(int64_t length) override;
  int64_t GetPosition() override { return mPosition; }
  int Descriptor() override { return mFd; }

 private:
  bool Failed();  // keeps errno as the error and answers false
  int mFd;
  int64_t mPosition = 0;
};

}  // namespace qndb
