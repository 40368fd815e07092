// Finding and creating the trees of tables through the table directory.
#include <string.h>

#include "database/store/BlockLayout.h"
#include "database/store/DatabaseFile.h"
#include "database/store/Keys.h"
#include "database/store/Tree.h"
#include "support/report/FailureReport.h"
#include "support/strings/String.h"

using namespace qndb;

qndbTree* FindTableTree(qndbFile* file, const string& name, const qndbKeyFilter* filter,
                        const uint8_t* keyColumns, uint32_t keyCount) {
  if (!file) return nullptr;
  auto* directory = new qndbTree(file, nullptr, nullptr, nullptr, 0);
  while (directory->StepMatching()) {
    uint32_t length;
    const uint8_t* record = directory->CurrentRecord(&length);
    if (!record) break;
    // Names are compared without regard to case, so the walk cannot seek.
    string entry(DirectoryName(record), (int32_t)DirectoryNameLength(record));
    directory->ReleaseCurrent();
    if (entry.Compare(name) == 0) {
      auto* tree = new qndbTree(file, directory, filter, keyColumns, keyCount);
      if (!tree->Failed()) return tree;
      delete tree;
      return nullptr;
    }
  }
  delete directory;
  return nullptr;
}

bool CreateTableTree(qndbFile* file, const string& name, uint32_t* root) {
  if (!file) return false;
  uint32_t nameLength = (uint32_t)name.Length();
  uint32_t length = QN_DB_DIRECTORY_RECORD_LENGTH + nameLength;
  // The record and its key (3 bytes longer than the name) must fit.
  if (QN_DB_INDEX_RECORD_LENGTH + nameLength + 3 > QN_DB_BLOCK_DATA_LENGTH) {
    SetError(file, kStoreTooLong, "The table name is too long");
    return false;
  }
  uint32_t rootNumber;
  uint8_t* block = NewBlock(file, QN_DB_TAG_ROWS, kBlockOwnsItself, &rootNumber);
  if (!block) return false;
  ReleaseBlock(file, block);

  std::string record(length, '\0');
  uint8_t* r = (uint8_t*)&record[0];
  Store16(r, (uint16_t)length);
  StampRecord(r, QN_DB_LIVE, CurrentTransaction(file));
  Store32(r + offsetof(DatabaseDirectoryRecord, recordId), NextRecordId(file));
  Store32(r + offsetof(DatabaseDirectoryRecord, root), rootNumber);
  Store32(r + offsetof(DatabaseDirectoryRecord, nameLength), nameLength);
  if (nameLength) memcpy(r + QN_DB_DIRECTORY_RECORD_LENGTH, name.CString(), nameLength);

  std::string key;
  RecordKey(QN_DB_TAG_DIRECTORY, r, length, nullptr, 0, &key);
  qndbTree directory(file, nullptr, nullptr, nullptr, 0);
  bool duplicate;
  bool ok = directory.Seek(key, &duplicate) && directory.InsertAtCursor(r, length);
  if (!ok) file->mustRollBack = true;  // the new block is already made
  if (ok && root) *root = rootNumber;
  return ok;
}
