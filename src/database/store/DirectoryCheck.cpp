#include "database/store/DirectoryCheck.h"

#include <map>
#include <string>
#include <vector>

#include "database/store/BlockLayout.h"
#include "database/store/DatabaseFile.h"
#include "database/store/Keys.h"
#include "database/store/Tree.h"

namespace qndb {

namespace {

struct TableEntry {
  std::string key;  // of its directory record
  uint32_t root;
};

// The highest id of the table's last leaf, with the directory tree sought
// to its record (the table's tree owns it from then on).
void RaiseByLastLeaf(qndbFile* file, const TableEntry& table, uint32_t* highest, bool* any) {
  auto* directory = new qndbTree(file, nullptr, nullptr, nullptr, 0);
  bool duplicate;
  if (!directory->Seek(table.key, &duplicate) || !duplicate || !directory->StepMatching()) {
    delete directory;
    return;
  }
  const uint8_t* record = directory->CurrentRecord();
  bool same = record && DirectoryRoot(record) == table.root;
  directory->ReleaseCurrent();
  if (!same) {
    delete directory;
    return;
  }
  qndbTree tree(file, directory, nullptr, nullptr, 0);
  uint32_t id;
  bool found;
  if (!tree.Failed() && tree.HighestIdOfLastLeaf(&id, &found) && found) {
    if (!*any || id > *highest) *highest = id;
    *any = true;
  }
}

// The live records of the directory, each table's key and root, with the
// highest record id among them; false when the walk failed.
bool WalkDirectory(qndbFile* file, std::vector<TableEntry>* tables, uint32_t* highest,
                   bool* any) {
  qndbTree directory(file, nullptr, nullptr, nullptr, 0);
  while (directory.StepMatching()) {
    uint32_t length;
    const uint8_t* record = directory.CurrentRecord(&length);
    if (!record) break;
    TableEntry table;
    table.root = DirectoryRoot(record);
    uint32_t id = RecordId(record);
    if (!*any || id > *highest) *highest = id;
    *any = true;
    bool keyed = RecordKey(QN_DB_TAG_DIRECTORY, record, length, nullptr, 0, &table.key);
    directory.ReleaseCurrent();
    if (keyed) tables->push_back(table);
  }
  return !directory.Failed();
}

// Whether the file's error is one the system gave, not damage met: the
// walk stopped short of what the file holds.
bool RefusedRead(const qndbFile* file) {
  return file->error.code && file->error.code != kStoreDamaged;
}

void Raise(qndbFile* file, uint32_t highest) {
  if (highest >= file->nextRecordId)
    file->nextRecordId = highest >= kNoRecordIdsLeft - 1 ? kNoRecordIdsLeft : highest + 1;
}

}  // namespace

bool CheckDirectory(qndbFile* file) {
  std::vector<TableEntry> tables;
  uint32_t highest = 0;
  bool any = false;
  if (WalkDirectory(file, &tables, &highest, &any)) {
    std::map<uint32_t, size_t> roots;
    for (size_t i = 0; i < tables.size(); i++) {
      uint32_t root = tables[i].root;
      if (root == file->directoryRoot || !roots.emplace(root, i).second) {
        Damaged(file, "two tables name one tree (block " + std::to_string(root) + ")");
        return false;
      }
    }
  }
  // A read the system refused fails the open; damage the walk met besides
  // is the readers' to report.
  if (RefusedRead(file)) return false;
  file->error.Clear();
  if (any) Raise(file, highest);
  return true;
}

bool RaisePastLastLeaves(qndbFile* file) {
  qndbStoreError kept = file->error;
  file->error.Clear();
  std::vector<TableEntry> tables;
  uint32_t highest = 0;
  bool any = false;
  WalkDirectory(file, &tables, &highest, &any);
  for (size_t i = 0; i < tables.size() && !RefusedRead(file); i++)
    RaiseByLastLeaf(file, tables[i], &highest, &any);
  // A leaf the system would not hand over may hold the highest id: the
  // ids cannot be judged, and none may be handed out on a guess.
  if (RefusedRead(file)) return false;
  file->error = kept;
  if (any) Raise(file, highest);
  return true;
}

}  // namespace qndb
