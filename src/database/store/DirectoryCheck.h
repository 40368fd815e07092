// What opening a database file checks of its table directory, where damage
// passes for data elsewhere: two tables whose directory records name one
// tree would each read the other's rows (and write into them), and a next
// record id that is in use already would be handed out again, giving two
// rows or BLOBs one id.
#pragma once

class qndbFile;

namespace qndb {

// At the open. False, with kStoreDamaged, when two live directory records
// name one root, or one names the directory's own. A next record id not
// above the ids of the directory's records is raised past them. Damage the
// walk meets elsewhere is left to the readers, which report it when they
// come to it; a read that fails fails the check (the file's error says
// why).
bool CheckDirectory(qndbFile* file);

// Before the first record id is handed out (a file only read pays nothing
// for it): a next record id not above the ids of the last leaf of each
// table, where the newest rows of most tables are, is raised past them.
// Raised ids reach the file with the transaction. Damage the look meets
// is the readers' to report (the file's error stays as it was). A read
// the system refused leaves the ids unjudged: false, with the file's error
// saying why, and nothing raised (the next id handed out could be one a
// row has already).
bool RaisePastLastLeaves(qndbFile* file);

}  // namespace qndb
