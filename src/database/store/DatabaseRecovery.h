// Rolling back, as a file is opened, a transaction that a killed or
// crashed program left unfinished (the open-transaction flag is set).
//
// A block stamped with the transaction, or a block cut short at the
// file's end, can be in the file only if a batch of the journal was on the
// disk before it: its journal is needed. It must be the file's (the same
// identity, the transaction's number and tag, the file's size before it),
// each of its images must be what the file holds or a block the
// transaction wrote, it must hold every block of the file the
// transaction wrote, and every block from the count it names to the file's
// end must be one the transaction added (stamped with it, or never written:
// all zeros in its head); a block a commit before it left there says the
// file had more blocks than the journal names, which would cut committed
// rows off. Then its images are written back and the blocks the
// transaction added cut off. Without such a journal (lost, left beside
// another name of the file that cannot be found, of another file or
// another state of this one, damaged) the open is refused and the file
// left as it is: nothing else could tell the transaction's changes from
// the committed rows. A file that holds no block of the transaction needs
// nothing but its flag cleared, whatever journal is beside it.
#pragma once
#include <stdint.h>

class qndbFile;

namespace qndb {

// The file is open read-write with its header read (its identity and the
// transaction's tag in the file); transaction is the number in its
// header. False, with the file's error set (kStoreUnrecoverable), when it
// cannot be recovered.
bool RecoverInterruptedTransaction(qndbFile* file, uint32_t transaction);

}  // namespace qndb
