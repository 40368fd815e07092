// The open transaction's journal, as the commit and the write-out of a
// full cache use it (the scheme is described in DatabaseFile.h; the
// journal's layout in Journal.h).
#pragma once
#include <stddef.h>
#include <stdint.h>

#include <string>
#include <vector>

class qndbFile;
class qndbRecordTracking;

namespace qndb {

struct JournalAppender;
class JournalReader;

// Where the transaction's next journal batch goes; the first time, bound
// to the file's identity, the transaction and the file's committed size.
JournalAppender* JournalOf(qndbFile* file);

// Header bytes 8 to 63 of the open transaction (DatabaseFileFormat.h):
// its number, the flag, the next record id, the directory root as
// committed, the identity, the tag, the block count (before it while it is
// open; as committed with flag 0), the tag again, the journal's check and
// batch count bound (0 unless flag 2), and the tag a third time.
enum : uint32_t { kTransactionHeader = 56 };
void TransactionHeader(const qndbFile* file, uint32_t flag, uint32_t blockCount,
                       uint8_t bytes[kTransactionHeader]);
// Writes the header from the flag on (the transaction's number is there
// already) as TransactionHeader gives it; not synced. False on a failed
// write.
bool WriteTransactionHeader(qndbFile* file, uint32_t flag, uint32_t blockCount);
// Binds the journal to the file: the header's flag says that blocks of the
// transaction may be in the file from now on, with the count and check of
// every batch the journal has, and reaches the disk. Call it once every
// batch is on the disk, and before any block whose original is in a batch
// the header does not bind yet is written. False on a failed write or sync.
bool BindJournal(qndbFile* file);
// Whether a block may be written without binding the journal again.
bool JournalBound(const qndbFile* file);

// The one order in which a transaction's changed blocks reach the file
// (the commit, and the write-out of a full cache before it): each step on
// the disk before the next begins.
enum class WriteStep {
  kNone,
  kGatherOriginals,  // the originals not kept yet read from the file
  kSealJournal,      // every batch in the journal, on the disk
  kBindJournal,      // the header binds every batch (BindJournal)
  kWriteBlocks,      // the blocks written (the caller syncs them)
};
struct WriteFailure {
  WriteStep step = WriteStep::kNone;
  int32_t code = 0;  // kStoreReadFailed or kStoreWriteFailed
  std::string what;
  int error = 0;  // the errno
};
// Writes the blocks (sorted by number here) into the file in that order.
// False with *failure saying at which step and why; from kWriteBlocks on,
// blocks of the transaction may be in the file.
bool WriteBlocksJournaled(qndbFile* file, std::vector<qndbRecordTracking*>* blocks,
                          WriteFailure* failure);

// The one play-back of a journal into its file (the repair of an open, the
// undoing of blocks written early): every original written back (a failed
// one does not stop the others: the more of the old state is back, the
// less the next try repairs), synced; the file cut to the blocks it had
// before the transaction, synced. The header's flag, still set, is the
// caller's to clear after. False on the first step that failed, *failure
// saying which.
enum class PlayBackStep { kNone, kReadImage, kWriteImages, kCutFile };
struct PlayBackFailure {
  PlayBackStep step = PlayBackStep::kNone;
  int error = 0;  // the errno
};
bool PlayBackJournal(qndbFile* file, JournalReader* reader, uint32_t blockCount,
                     PlayBackFailure* failure);
// Puts the originals the transaction's own journal holds back into the
// file (PlayBackJournal), read through the file the journal keeps open
// and only when it holds every batch written to it; false when any step
// failed.
bool PutJournalBack(qndbFile* file);
// The transaction has no journal any more (what is open of it is closed).
void ForgetJournal(qndbFile* file);

// The originals. A block the file had before the transaction is kept as it
// is first changed (MarkDirty's hook) when its image is still the file's
// bytes; a batch of such originals goes to the journal, unsynced, as it
// fills. Before blocks are written into the file, the originals of those
// not kept are read from the file (GatherOriginals), and then everything
// kept goes into the journal and onto the disk (SealJournal). The file is
// then read only for blocks whose image was changed as it was read (its
// deleted rows left out), and the memory the originals take is one batch.
void KeepOriginal(qndbFile* file, qndbRecordTracking* entry);
// The most originals kept in memory at once: a write of a few hundred KB,
// a small part of what the cache holds.
size_t OriginalsBatch(const qndbFile* file);
// 0, or kStoreReadFailed or kStoreWriteFailed with *error the errno.
int32_t GatherOriginals(qndbFile* file, const std::vector<qndbRecordTracking*>& blocks,
                        int* error);
// False, *error the errno, when the journal could not be written or synced
// (its length too, its folder synced where it grew since).
bool SealJournal(qndbFile* file, int* error);

}  // namespace qndb
