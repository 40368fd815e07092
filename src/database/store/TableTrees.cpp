// Finding and creating the trees of tables through the table directory.
#include <string.h>

#include "database/store/BlockLayout.h"
#include "database/store/DatabaseFile.h"
#include "database/store/Keys.h"
#include "database/store/Tree.h"
#include "support/report/FailureReport.h"
#include "support/strings/String.h"

using namespace qndb;

namespace {

std::string Bytes(const string& name) {
  return std::string(name.IsEmpty() ? "" : name.CString(), (size_t)name.Length());
}

// The table's tree under the directory tree standing on its record, or
// null (both deleted) when it cannot be opened.
qndbTree* OpenUnder(qndbFile* file, qndbTree* directory, const qndbKeyFilter* filter,
                    const uint8_t* keyColumns, uint32_t keyCount) {
  auto* tree = new qndbTree(file, directory, filter, keyColumns, keyCount);
  if (!tree->Failed()) return tree;
  delete tree;
  return nullptr;
}

// Whether the directory tree's current record is the table's (*read
// false when it cannot be read); its key in *key when it is.
bool NamesTable(qndbTree* directory, const string& name, std::string* key, bool* read) {
  uint32_t length;
  const uint8_t* record = directory->CurrentRecord(&length);
  *read = record != nullptr;
  if (!record) return false;
  // The bytes first: the name is most often written as it was created.
  uint32_t nameLength = DirectoryNameLength(record);
  bool named = (uint32_t)name.Length() == nameLength &&
               (nameLength == 0 || memcmp(DirectoryName(record), name.CString(), nameLength) == 0);
  if (!named) named = string(DirectoryName(record), (int32_t)nameLength).Compare(name) == 0;
  if (named && key) RecordKey(QN_DB_TAG_DIRECTORY, record, length, nullptr, 0, key);
  directory->ReleaseCurrent();
  return named;
}

}  // namespace

qndbTree* FindTableTree(qndbFile* file, const string& name, const qndbKeyFilter* filter,
                        const uint8_t* keyColumns, uint32_t keyCount) {
  if (!file) return nullptr;
  // A name found before is sought by its record's key; the record found
  // there must still name the table (a rollback may have taken it away).
  std::string exact = Bytes(name);
  auto cached = file->tableKeys.find(exact);
  if (cached != file->tableKeys.end()) {
    auto* directory = new qndbTree(file, nullptr, nullptr, nullptr, 0);
    bool duplicate = false, read;
    if (directory->Seek(cached->second, &duplicate) && duplicate && directory->StepMatching() &&
        NamesTable(directory, name, nullptr, &read))
      return OpenUnder(file, directory, filter, keyColumns, keyCount);
    // A directory that cannot be read is a failure, not a name to look
    // for again.
    bool failed = directory->Failed();
    delete directory;
    file->tableKeys.erase(cached);
    if (failed) return nullptr;
  }
  // Names are compared without regard to case, which the directory's key
  // order does not follow: the first look walks it.
  auto* directory = new qndbTree(file, nullptr, nullptr, nullptr, 0);
  while (directory->StepMatching()) {
    std::string key;
    bool read;
    if (NamesTable(directory, name, &key, &read)) {
      if (!key.empty()) file->tableKeys[exact] = key;
      return OpenUnder(file, directory, filter, keyColumns, keyCount);
    }
    if (!read) break;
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
  uint32_t id = NextRecordId(file);
  if (!id) return false;
  std::string record(length, '\0');
  uint8_t* r = (uint8_t*)&record[0];
  Store16(r, (uint16_t)length);
  StampRecord(r, QN_DB_LIVE, CurrentTransaction(file));
  Store32(r + offsetof(DatabaseDirectoryRecord, recordId), id);
  Store32(r + offsetof(DatabaseDirectoryRecord, nameLength), nameLength);
  if (nameLength) memcpy(r + QN_DB_DIRECTORY_RECORD_LENGTH, name.CString(), nameLength);

  std::string key;
  RecordKey(QN_DB_TAG_DIRECTORY, r, length, nullptr, 0, &key);
  qndbTree directory(file, nullptr, nullptr, nullptr, 0);
  bool duplicate;
  if (!directory.Seek(key, &duplicate)) return false;
  // A table's tree is named by its table id, a record id: a tree of the
  // name means the file handed the id out twice, and the two tables would
  // share one name.
  if (duplicate) {
    Damaged(file, "a table's tree \"" + Bytes(name) + "\" is there already");
    return false;
  }
  uint32_t rootNumber;
  uint8_t* block = NewBlock(file, QN_DB_TAG_ROWS, kBlockOwnsItself, &rootNumber);
  if (!block) return false;
  ReleaseBlock(file, block);
  Store32(r + offsetof(DatabaseDirectoryRecord, root), rootNumber);
  // A name looked up before may now be found under another record.
  file->tableKeys.clear();
  bool ok = directory.InsertAtCursor(r, length);
  if (!ok) file->mustRollBack = true;  // the new block is already made
  if (ok && root) *root = rootNumber;
  return ok;
}
