// The open transaction's journal, as the commit and the write-out of a
// full cache use it (the scheme is described in DatabaseFile.h; the
// journal's layout in Journal.h).
#pragma once
#include <stddef.h>
#include <stdint.h>

#include <vector>

class qndbFile;
class qndbRecordTracking;

namespace qndb {

struct JournalAppender;

// Where the transaction's next journal batch goes; the first time, bound
// to the file's identity, the transaction and the file's committed size.
JournalAppender* JournalOf(qndbFile* file);

// Header bytes 8 to 55 of the open transaction (DatabaseFileFormat.h):
// its number, the flag, the next record id, the directory root as
// committed, the identity, the tag, the block count before it, the tag
// again and the journal's check.
enum : uint32_t { kOpenTransactionHeader = 48 };
void OpenTransactionHeader(const qndbFile* file, uint32_t tag, uint32_t flag, uint32_t check,
                           uint8_t bytes[kOpenTransactionHeader]);
// Sets the header's flag to say that blocks of the transaction may be in
// the file from now on, with the check of the journal as it stands, and
// puts it on the disk: call it once every batch of the journal so far is
// on the disk, and before any block of the transaction is written. False
// on a failed write or sync.
bool NoteBlocksWritten(qndbFile* file);
// Writes the originals the transaction's journal holds back into the file
// and cuts off the blocks it added, each step on the disk before the next
// (the header's flag, still set, is the caller's to clear after); false
// when any step failed.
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
// False, *error the errno, when the journal could not be written or synced.
bool SealJournal(qndbFile* file, int* error);

}  // namespace qndb
