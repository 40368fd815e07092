#include "database/store/TransactionJournal.h"

#include <string.h>

#include <vector>

#include "database/store/BlockLayout.h"
#include "database/store/DatabaseFile.h"
#include "database/store/Journal.h"
#include "database/store/JournalReader.h"
#include "database/store/StreamIO.h"
#include "support/streams/DataFile.h"

namespace qndb {

JournalAppender* JournalOf(qndbFile* file) {
  JournalAppender* journal = &file->journal;
  if (journal->length == 0) {
    *journal = JournalAppender();
    journal->path = file->journalPath;
    journal->binding.transaction = file->currentTransaction;
    journal->binding.blockCount = file->committedBlockCount;
    memcpy(journal->binding.identity, file->databaseId, QN_DB_IDENTITY_LENGTH);
    journal->binding.tag = file->transactionTag;
  }
  return journal;
}

bool NoteBlocksWritten(qndbFile* file) {
  uint8_t flag[4];
  Store32(flag, QN_DB_TRANSACTION_WRITTEN);
  return WriteAt(file->stream, offsetof(DatabaseFileHeader, openTransaction), flag, 4);
}

bool PutJournalBack(qndbFile* file) {
  // Read from the journal made for this transaction, and only if it is
  // still that one.
  JournalReader reader;
  JournalAppender* journal = &file->journal;
  if (reader.Read(journal->path) != JournalState::kWhole) return false;
  const JournalBinding& b = reader.Binding();
  if (!b.Identified() || b.transaction != journal->binding.transaction ||
      b.tag != journal->binding.tag || b.blockCount != file->committedBlockCount ||
      memcmp(b.identity, journal->binding.identity, QN_DB_IDENTITY_LENGTH) != 0)
    return false;
  // Every step is tried even when one before it failed: the more of the
  // old state is back, the less the next open has to repair.
  bool ok = true;
  std::vector<uint8_t> image(QN_DB_BLOCK_SIZE);
  for (size_t i = 0; i < reader.ImageCount(); i++)
    ok = reader.ReadImage(i, image.data()) &&
         WriteAt(file->stream, BlockPosition(reader.ImageBlock(i)), image.data(),
                 QN_DB_BLOCK_SIZE) &&
         ok;
  ok = SyncFile(file->stream) && ok;
  return SetLengthOf(file->stream, BlockPosition(file->committedBlockCount)) && ok;
}

void ForgetJournal(qndbFile* file) {
  file->spilled = false;
  file->journal = JournalAppender();
  file->journaled.clear();
}

}  // namespace qndb
