// Rolling back, as a file is opened, a transaction that a killed or
// crashed program, or a power cut, left unfinished (the open-transaction
// flag is set).
//
// What is decided here is decided only from what a power cut cannot tear:
// the header (one sector, synced apart from every block: its flag, the
// transaction's number and tag, the block count before it and the
// journal's check) and the journal's binding and checksums. The content
// of the blocks is never evidence: after a cut any 4 KB page (any 512-byte
// sector) written since the last sync may be old or new, in any mix, so a
// block may keep its old head over new records, or the reverse.
//
// The store's order of writes makes that enough (TransactionJournal.h,
// WriteBlocksJournaled). A journal's batches are on the disk before the
// first block they cover is written, and before the flag says (2) that
// blocks may be in the file; the flag is on the disk before any block is;
// and before a block whose original is in a batch appended after that is
// written, the header binds every batch so far again (their count, and the
// check that ends the last). So:
//
// - A whole journal bound to the interrupted transaction (this file's
//   identity, the transaction's number and tag, the block count before it,
//   and, with flag 2, the check the header took of it) is played back
//   whole (or at least every batch the header binds: those after them
//   covered no block yet): every original written back (over a block the transaction never
//   reached, that changes nothing), the file cut to the journal's count,
//   synced, the flag cleared, synced, the journal removed and its folder
//   synced. Its batches torn or cut short at its end (being appended when
//   the power went) covered no block yet; its sealed part is played back.
//   A cut anywhere in this leaves the flag and the journal for the next
//   open, which does the same again.
// - Without one, flag 1 says that no block was written: clearing the flag
//   is all the file needs.
// - With flag 2 and no such journal (lost, left beside another name of the
//   file that cannot be found, of another file or another state of this
//   one, naming fewer blocks than the file had, damaged) the open is
//   refused and the file left as it is: no power cut leaves that, and
//   nothing else could tell the transaction's changes from the committed
//   rows. So is a journal missing a batch the header binds (damaged, cut
//   short by a copy or by a file system that kept its data but not its
//   length): played back in part, it would leave blocks of the
//   transaction among the committed ones. The refusal says which batches
//   are missing. (A header of a build that bound only the batches on the
//   disk as the flag was set has no count: the journal must hold those.) (A header of a build that wrote the flag before the journal,
//   with the journal's beginning there and no batch whole, had no block of
//   it written yet: its flag is cleared.)
#pragma once
#include <stdint.h>

class qndbFile;

namespace qndb {

// What the header says of the interrupted transaction.
struct InterruptedTransaction {
  uint32_t flag = 0;  // 1 or 2
  uint32_t number = 0;
  // The header names the block count before the transaction and the
  // journal's check (written with its tag, which they repeat).
  bool counted = false;
  uint32_t blockCountBefore = 0;
  uint32_t journalCheck = 0;
  // The header names how many batches the check ends (written with the
  // tag a third time); without, the check ends the batches on the disk as
  // the flag was set.
  bool batchesCounted = false;
  uint32_t journalBatches = 0;
};

InterruptedTransaction InterruptedTransactionOf(const uint8_t* header);

// The file is open read-write with its header read (its identity and the
// transaction's tag in the file). False, with the file's error set
// (kStoreUnrecoverable), when it cannot be recovered.
bool RecoverInterruptedTransaction(qndbFile* file, const InterruptedTransaction& interrupted);

}  // namespace qndb
