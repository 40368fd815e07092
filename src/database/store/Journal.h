// The rollback journal beside a database file ("<file>-journal"). Before a
// commit writes any block into the database file, it writes the original
// image of every block it will overwrite, and the file's block count, into
// the journal and puts the journal on the disk. A program killed while the
// commit writes leaves the file's open-transaction flag set and a complete
// journal: opening the file writes the originals back and cuts off the
// blocks the transaction added. A journal counts only when it is complete
// (its checksum matches) and names the interrupted transaction.
//
// The journal may be written in batches while the transaction runs (blocks
// written out of a full cache before the commit), each batch on the disk
// before any of its blocks is overwritten; the commit adds the last batch.
// A batch counts when its check matches; one cut short or torn by a crash
// (and any after it) had none of its blocks written yet.
//
// Journal layout (big-endian): +0 "qndbjrnl" +8 u32 version 3
//   +12 u32 transaction +16 u32 block count before the transaction
//   +20 u32 CRC-32C of the 20 bytes before it; then batches: u32 image
//   count N, N x (u32 block number, 8192 bytes), u32 CRC-32C of the batch's
//   bytes before it, continued from the CRC before the batch. Journals of
//   versions 1 and 2 (written by earlier builds, perhaps left by a crash) are
//   read too: +20 u32 image count N, N images, then the SHA-256 (version 1,
//   32 bytes) or the CRC-32C (version 2) of everything before it.
#pragma once
#include <stdint.h>

#include <string>
#include <vector>

namespace qndb {

struct JournalImage {
  uint32_t block = 0;
  std::string bytes;  // 8192
};

struct Journal {
  uint32_t transaction = 0;
  uint32_t blockCount = 0;
  std::vector<JournalImage> images;
};

std::string JournalPath(const std::string& databasePath);

// Where the next batch of a journal goes (length 0: the journal is not
// begun yet; the first batch makes the file).
struct JournalAppender {
  std::string path;
  uint32_t transaction = 0;
  uint32_t blockCount = 0;
  uint32_t length = 0;
  uint32_t crc = 0;  // of everything written so far
};

// Adds a batch of images (none, to begin the journal) and puts it, and a
// new journal's folder entry, on the disk. On failure *error holds the
// errno (0 when none).
bool AppendJournal(JournalAppender* journal, const std::vector<JournalImage>& images, int* error);

// Writes the journal as one batch and puts it, and its folder entry, on the disk. On
// failure *error holds the errno (0 when none).
bool WriteJournal(const std::string& path, const Journal& journal, int* error);

enum class JournalState { kAbsent, kComplete, kIncomplete, kUnreadable };

// kAbsent when there is no file; kIncomplete when the file is short, of
// another format, longer than a journal of a file of blockCount blocks can
// be, or its checksum does not match (version 3: no whole batch; the
// images are those of the whole batches); kUnreadable when it exists but cannot
// be read.
JournalState ReadJournal(const std::string& path, uint32_t blockCount, Journal* journal);

// Removes the journal; true when it is gone.
bool RemoveJournal(const std::string& path);

}  // namespace qndb
