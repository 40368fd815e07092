// What opening a database file checks of its table directory, where damage
// passes for data elsewhere: two tables whose directory records name one
// tree would each read the other's rows (and write into them), and a next
// record id that is in use already would be handed out again, giving two
// rows or BLOBs one id.
#pragma once

class qndbFile;

namespace qndb {

// False, with kStoreDamaged, when two live directory records name one
// root, or one names the directory's own. A next record id not above the
// ids in use (the directory's records, and the last leaf of each table,
// where the newest rows of most tables are) is raised past them, in
// memory: the next transaction writes it. Damage the walk meets elsewhere
// is left to the readers, which report it when they come to it; a read
// that fails fails the check (the file's error says why).
bool CheckDirectory(qndbFile* file);

}  // namespace qndb
