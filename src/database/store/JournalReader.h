// Reading a rollback journal (layout in Journal.h) without holding its
// images in memory: the reader checks the journal once from end to end
// and keeps where each image of its whole batches lies; the images are
// read again one at a time when they are compared or written back.
//
// A journal holds at most one image of each block the file had before the
// transaction, so its images are bounded by that count; its length is not
// (earlier builds added an empty batch at every write-out).
#pragma once
#include <stdint.h>

#include <string>
#include <vector>

#include "database/store/Journal.h"

class DataFile;

namespace qndb {

enum class JournalState {
  kAbsent,         // nothing at the name
  kUnreadable,     // it is there but cannot be read (Errno says why)
  kNotUnderstood,  // a link, a file of another kind, not a journal, or
                   // one that names more images than its file can need
  kCutShort,       // begun but not one batch whole (or its beginning torn):
                   // none of the blocks it would name was written yet
  kWhole,          // its head and at least one batch whole
};

class JournalReader {
 public:
  JournalReader() = default;
  ~JournalReader();
  JournalReader(const JournalReader&) = delete;
  JournalReader& operator=(const JournalReader&) = delete;

  // Opens and checks the journal at path (with device and inode not 0,
  // only when it is that file). Its binding is known from kCutShort on when
  // HeadWhole().
  JournalState Read(const std::string& path, uint64_t device = 0, uint64_t inode = 0);
  // Reads the journal the appender made, through the file it keeps open
  // (whatever its name holds now).
  JournalState Read(const JournalAppender& journal);

  bool HeadWhole() const { return mHeadWhole; }
  const JournalBinding& Binding() const { return mBinding; }
  size_t ImageCount() const { return mImages.size(); }
  uint32_t ImageBlock(size_t i) const { return mImages[i].block; }
  // Image i's 8192 bytes; false when they cannot be read again.
  bool ReadImage(size_t i, uint8_t* bytes);
  // The errno of the last failure (0 when none was the system's).
  int Errno() const { return mErrno; }
  // Whether the check of the journal's bytes up to the end of one of its
  // whole batches (the CRC the writer carried on to the next) is crc: the
  // journal is the one whose first batches were on the disk as that check.
  bool HasBatchesChecked(uint32_t crc) const;
  // The whole batches read, and the check that ends batch i (from 0).
  size_t BatchCount() const { return mBatchChecks.size(); }
  uint32_t BatchCheck(size_t i) const { return mBatchChecks[i]; }

 private:
  struct Place {
    uint32_t block;
    uint32_t position;  // of the image's bytes in the journal
  };
  // Starts afresh on a new closed stream.
  void Reset();
  // Reads the journal the stream has open.
  JournalState ReadOpened();
  JournalState ReadBatches(uint32_t at, uint32_t crc);
  JournalState ReadSingleBatch(uint32_t check);
  JournalState Unreadable();
  bool Bounded() const;

  DataFile* mStream = nullptr;
  uint32_t mLength = 0;
  bool mHeadWhole = false;
  JournalBinding mBinding;
  std::vector<Place> mImages;
  std::vector<uint32_t> mBatchChecks;  // at the end of each whole batch
  int mErrno = 0;
};

}  // namespace qndb
