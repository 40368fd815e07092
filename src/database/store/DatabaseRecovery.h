// Rolling back, as a file is opened, a transaction that a killed or
// crashed program left unfinished (the open-transaction flag is set).
//
// A file written here holds nothing of the interrupted transaction in its
// blocks unless its commit had begun writing them, and then the journal
// holds every original: writing the journal's images back and cutting off
// the blocks the transaction added restores the file. A file that another
// program left has no journal, and may hold blocks it wrote during the
// transaction: every record stamped with that transaction is rolled back
// in the blocks it dirtied (live ones become deleted, deleted ones live
// again). Index records are left as they are: the rows of the blocks they
// name stay reachable. Then the flag is cleared.
#pragma once
#include <stdint.h>

class qndbFile;

namespace qndb {

// The file is open read-write with its header read; transaction is the
// number in its header. False, with the file's error set, when it cannot
// be recovered.
bool RecoverInterruptedTransaction(qndbFile* file, uint32_t transaction);

// Rolls back the records of a block stamped with the transaction (24-bit
// stamps); true when any changed.
bool RollBackStampedRecords(uint8_t* block, uint32_t transaction);

}  // namespace qndb
