// The open transaction's journal, as the commit and the write-out of a
// full cache use it (the scheme is described in DatabaseFile.h; the
// journal's layout in Journal.h).
#pragma once
#include <stdint.h>

class qndbFile;

namespace qndb {

struct JournalAppender;

// Where the transaction's next journal batch goes; the first time, bound
// to the file's identity, the transaction and the file's committed size.
JournalAppender* JournalOf(qndbFile* file);
// Sets the header's flag to say that blocks of the transaction may be in
// the file from now on (before they are, and before the sync that puts
// the journal's first batch behind the flag). False on a failed write.
bool NoteBlocksWritten(qndbFile* file);
// Writes the originals the transaction's journal holds back into the file
// and cuts off the blocks it added; false when any step failed.
bool PutJournalBack(qndbFile* file);
// The transaction has no journal any more.
void ForgetJournal(qndbFile* file);

}  // namespace qndb
