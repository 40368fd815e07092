// The rollback journal beside a database file ("<file>-journal"). Before a
// commit writes any block into the database file, it writes the original
// image of every block it will overwrite, and the file's block count, into
// the journal and puts the journal on the disk. A program killed while the
// commit writes leaves the file's open-transaction flag set and a complete
// journal: opening the file writes the originals back and cuts off the
// blocks the transaction added. A journal counts only when it is complete
// (its checksum matches) and names the interrupted transaction.
//
// Journal layout (big-endian): +0 "qndbjrnl" +8 u32 version 2
//   +12 u32 transaction +16 u32 block count before the transaction
//   +20 u32 image count N, then N x (u32 block number, 8192 bytes), then the
//   CRC-32C of everything before it (u32). Journals of version 1 (written
//   by earlier builds, perhaps left by a crash) are read too: the same
//   layout, closed by the SHA-256 of everything before it (32 bytes).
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

// Writes the journal and puts it, and its folder entry, on the disk. On
// failure *error holds the errno (0 when none).
bool WriteJournal(const std::string& path, const Journal& journal, int* error);

enum class JournalState { kAbsent, kComplete, kIncomplete, kUnreadable };

// kAbsent when there is no file; kIncomplete when the file is short, of
// another format, longer than a journal of a file of blockCount blocks can
// be, or its checksum does not match; kUnreadable when it exists but cannot
// be read.
JournalState ReadJournal(const std::string& path, uint32_t blockCount, Journal* journal);

// Removes the journal; true when it is gone.
bool RemoveJournal(const std::string& path);

}  // namespace qndb
