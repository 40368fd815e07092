// Helpers for tests of the database store: temporary folders, rows built
// from typed values, rows added and read back as the engine does, a sample
// database with every kind of block and record, and a walk that uses every
// reader on a file. Shared by the unit tests, the database mutation test,
// the fuzz harness and the crash test's worker.
#pragma once
#include <dirent.h>
#include <fcntl.h>
#include <linux/fs.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <map>
#include <string>
#include <vector>

#include "database/store/BlobRecord.h"
#include "database/store/BlockLayout.h"
#include "database/store/DatabaseFile.h"
#include "database/store/Keys.h"
#include "database/store/RowRecord.h"
#include "database/store/Tree.h"
#include "support/strings/String.h"

namespace dbtest {

class TempFolder {
 public:
  // In /tmp, or in the given folder (a memory file system makes the syncs
  // of commits cheap for tests that commit thousands of times).
  explicit TempFolder(const char* base = "/tmp") {
    std::string pattern = std::string(access(base, W_OK) == 0 ? base : "/tmp") + "/qn_dbstore_XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    path = mkdtemp(name.data()) ? name.data() : "/tmp";
  }
  ~TempFolder() {
    if (DIR* d = opendir(path.c_str())) {
      while (dirent* e = readdir(d))
        if (strcmp(e->d_name, ".") && strcmp(e->d_name, "..")) unlink(File(e->d_name).c_str());
      closedir(d);
    }
    rmdir(path.c_str());
  }
  std::string File(const std::string& name) const { return path + "/" + name; }
  std::string path;
};

inline std::string ReadFileBytes(const std::string& path) {
  std::string bytes;
  if (FILE* f = fopen(path.c_str(), "rb")) {
    char buffer[65536];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, f)) > 0) bytes.append(buffer, n);
    fclose(f);
  }
  return bytes;
}

inline bool WriteFileBytes(const std::string& path, const std::string& bytes) {
  FILE* f = fopen(path.c_str(), "wb");
  if (!f) return false;
  bool ok = fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  return fclose(f) == 0 && ok;
}

inline bool FileExists(const std::string& path) { return access(path.c_str(), F_OK) == 0; }

// Makes a file unwritable: by its permissions, or for root (who writes
// anyway) by the immutable attribute. False when neither can be had.
inline bool MakeUnwritable(const std::string& path, bool on) {
  if (geteuid() != 0) return chmod(path.c_str(), on ? 0444 : 0644) == 0;
  int fd = open(path.c_str(), O_RDONLY);
  int flags = 0;
  bool ok = fd >= 0 && ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
  flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
  ok = ok && ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
  if (fd >= 0) close(fd);
  return ok;
}

// One column entry as a row stores it.
struct Value {
  uint8_t column;
  uint8_t type;
  std::string bytes;  // the stored value (texts with their length word)
};

inline std::string Big32(uint32_t v) {
  uint8_t b[4];
  qndb::Store32(b, v);
  return std::string((const char*)b, 4);
}
inline std::string Big16(uint16_t v) {
  uint8_t b[2];
  qndb::Store16(b, v);
  return std::string((const char*)b, 2);
}
inline Value Small(uint8_t column, int16_t v) { return {column, QN_DB_TYPE_SMALLINT, Big16((uint16_t)v)}; }
inline Value Int(uint8_t column, int32_t v) { return {column, QN_DB_TYPE_INTEGER, Big32((uint32_t)v)}; }
inline Value Text(uint8_t column, const std::string& s) {
  return {column, QN_DB_TYPE_TEXT, Big32((uint32_t)s.size()) + s};
}
inline Value Float(uint8_t column, float f) {
  uint32_t bits;
  memcpy(&bits, &f, 4);
  return {column, QN_DB_TYPE_FLOAT, Big32(bits)};
}
inline Value Double(uint8_t column, double d) {
  uint64_t bits;
  memcpy(&bits, &d, 8);
  return {column, QN_DB_TYPE_DOUBLE, Big32((uint32_t)(bits >> 32)) + Big32((uint32_t)bits)};
}

// A row record with a zero stamp and record id (AddRow fills them).
inline std::string Row(const std::vector<Value>& values) {
  std::string r(QN_DB_ROW_RECORD_LENGTH, '\0');
  for (const Value& v : values) {
    r.push_back((char)v.column);
    r.push_back((char)v.type);
    r += v.bytes;
  }
  qndb::Store16((uint8_t*)&r[0], (uint16_t)r.size());
  r[2] = QN_DB_LIVE;
  return r;
}

inline uint32_t RowId(const std::string& row) { return qndb::RecordId((const uint8_t*)row.data()); }

inline int32_t IntColumn(const std::string& row, uint8_t column, int32_t absent = -1) {
  qndb::ColumnEntry e;
  if (!qndb::FindColumn((const uint8_t*)row.data(), (uint32_t)row.size(), column, &e) ||
      e.length != 4)
    return absent;
  return (int32_t)qndb::Load32(e.value);
}

inline std::string TextColumn(const std::string& row, uint8_t column) {
  qndb::ColumnEntry e;
  if (!qndb::FindColumn((const uint8_t*)row.data(), (uint32_t)row.size(), column, &e)) return "";
  return std::string((const char*)e.value, e.length);
}

// The key columns of a table tree, as a byte string.
inline std::string Columns(std::initializer_list<uint8_t> ids) {
  return std::string(ids.begin(), ids.end());
}

// Stamps the row as the engine's AddRow does (current transaction, a new
// record id) and inserts it at its key's place; a duplicate key is refused
// when unique.
inline bool AddRow(qndbFile* file, const char* table, const std::string& keyColumns,
                   std::string row, bool unique, uint32_t* id = nullptr) {
  qndbTree* tree = FindTableTree(file, string(table), nullptr,
                                 (const uint8_t*)keyColumns.data(), (uint32_t)keyColumns.size());
  if (!tree) return false;
  uint8_t* r = (uint8_t*)&row[0];
  qndb::StampRecord(r, QN_DB_LIVE, CurrentTransaction(file));
  uint32_t newId = NextRecordId(file);
  qndb::Store32(r + offsetof(DatabaseRowRecord, recordId), newId);
  std::string key;
  bool duplicate = false;
  bool ok = qndb::RecordKey(QN_DB_TAG_ROWS, r, (uint32_t)row.size(),
                            (const uint8_t*)keyColumns.data(), (uint32_t)keyColumns.size(),
                            &key) &&
            tree->Seek(key, &duplicate) && !(unique && duplicate) &&
            tree->InsertAtCursor(r, (uint32_t)row.size());
  delete tree;
  if (ok && id) *id = newId;
  return ok;
}

// The live rows of a table in key order; false when the walk failed.
inline bool ReadRows(qndbFile* file, const char* table, const std::string& keyColumns,
                     std::vector<std::string>* rows) {
  rows->clear();
  qndbTree* tree = FindTableTree(file, string(table), nullptr,
                                 (const uint8_t*)keyColumns.data(), (uint32_t)keyColumns.size());
  if (!tree) return false;
  while (tree->StepMatching()) {
    uint32_t length;
    const uint8_t* r = tree->CurrentRecord(&length);
    if (!r) break;
    rows->push_back(std::string((const char*)r, length));
    tree->ReleaseCurrent();
  }
  bool ok = !tree->Failed();
  delete tree;
  return ok;
}

// The table names of the directory, in key order.
inline bool TableNames(qndbFile* file, std::vector<std::string>* names) {
  names->clear();
  qndbTree directory(file, nullptr, nullptr, nullptr, 0);
  while (directory.StepMatching()) {
    uint32_t length;
    const uint8_t* r = directory.CurrentRecord(&length);
    if (!r) break;
    names->push_back(std::string((const char*)qndb::DirectoryName(r), qndb::DirectoryNameLength(r)));
    directory.ReleaseCurrent();
  }
  return !directory.Failed();
}

// Writes a BLOB into a keyless table as the engine does; its id in *id.
inline bool WriteBlob(qndbFile* file, const char* table, const std::string& bytes, uint32_t* id) {
  auto record = [&](uint32_t kind, const std::string& body, uint32_t valueLength, uint32_t* out) {
    std::string r(QN_DB_BLOB_RECORD_LENGTH, '\0');
    r[offsetof(DatabaseBlobRecord, column)] = QN_DB_BLOB_COLUMN;
    r[offsetof(DatabaseBlobRecord, type)] = QN_DB_TYPE_BINARY;
    qndb::Store32((uint8_t*)&r[12], valueLength);
    qndb::Store32((uint8_t*)&r[16], kind);
    r += body;
    qndb::Store16((uint8_t*)&r[0], (uint16_t)r.size());
    return AddRow(file, table, "", r, false, out);
  };
  if (bytes.size() <= QN_DB_BLOB_PIECE)
    return record(QN_DB_BLOB_DATA, bytes, (uint32_t)bytes.size() + 4, id);
  std::string pairs;
  uint32_t count = 0;
  for (size_t at = 0; at < bytes.size(); at += QN_DB_BLOB_PIECE) {
    if (count == QN_DB_BLOB_LIST_PAIRS) {
      uint32_t listId;
      if (!record(QN_DB_BLOB_LIST, pairs, (uint32_t)pairs.size(), &listId)) return false;
      pairs = Big32(listId) + Big32(0);
      count = 1;
    }
    std::string piece = bytes.substr(at, QN_DB_BLOB_PIECE);
    uint32_t pieceId;
    if (!record(QN_DB_BLOB_DATA, piece, (uint32_t)piece.size() + 4, &pieceId)) return false;
    pairs += Big32(pieceId) + Big32((uint32_t)piece.size());
    count++;
  }
  return record(QN_DB_BLOB_LIST, pairs, (uint32_t)pairs.size(), id);
}

// A fetch of BLOB records from a keyless table by id.
inline qndb::BlobFetch BlobFetchOf(qndbFile* file, const char* table) {
  return [file, table](uint32_t id, std::string* out) {
    qndbTree* tree = FindTableTree(file, string(table), nullptr, nullptr, 0);
    if (!tree) return false;
    std::string key = Big32(id);
    std::swap(key[0], key[3]);
    std::swap(key[1], key[2]);
    bool duplicate, found = false;
    if (tree->Seek(key, &duplicate)) {
      while (!found && tree->StepMatching()) {
        uint32_t length;
        const uint8_t* r = tree->CurrentRecord(&length);
        if (r && qndb::RecordId(r) == id) {
          out->assign((const char*)r, length);
          found = true;
        }
        tree->ReleaseCurrent();
      }
    }
    delete tree;
    return found;
  };
}

// The sample database: a keyed table of people (unique by name), a keyed
// table of numbers (by integer), a keyless log, BLOBs of one and of many
// pieces, committed deletions, and trees of several levels.
struct SampleTable {
  const char* name;
  std::string keyColumns;
};
inline std::vector<SampleTable> SampleTables() {
  return {{"people", Columns({2})}, {"numbers", Columns({1, 2})}, {"log", ""}, {"sys$blob", ""}};
}

inline bool BuildSampleDatabase(const std::string& path, int rows = 600) {
  qndbFile* file = CreateDatabaseFileImage(string(path.c_str()));
  if (!file) return false;
  bool ok = true;
  for (const SampleTable& t : SampleTables()) ok = ok && CreateTableTree(file, string(t.name), nullptr);
  for (int i = 0; ok && i < rows; ++i) {
    std::string name = "person " + std::to_string((i * 7919) % rows) + std::string(i % 40, 'x');
    ok = AddRow(file, "people", Columns({2}), Row({Int(1, i), Text(2, name), Double(3, i * 0.5)}),
                true) &&
         AddRow(file, "numbers", Columns({1, 2}),
                Row({Int(1, (i * 37) % 101 - 50), Float(2, (float)i / 3), Small(4, (int16_t)i)}),
                false) &&
         AddRow(file, "log", "", Row({Text(1, std::string(i % 200, 'l'))}), false);
  }
  uint32_t id;
  ok = ok && WriteBlob(file, "sys$blob", std::string(100, 'b'), &id) &&
       WriteBlob(file, "sys$blob", std::string(9000, 'B'), &id) && CommitTransaction(file);
  // Some committed deletions, left in their blocks until they are read.
  qndbTree* log = FindTableTree(file, string("log"), nullptr, nullptr, 0);
  for (int i = 0; ok && log && log->StepMatching(); ++i)
    if (i % 3 == 0) ok = log->DeleteCurrent();
  delete log;
  ok = ok && CommitTransaction(file);
  return CloseDatabaseFile(file) && ok;
}

// Uses every reader on an open file: the directory, each table's rows in
// order with their keys and column entries, a seek of each key, and the
// BLOBs. Answers how many records it met; *failed tells whether a reader
// reported an error (a damaged file may). The tables are keyed as the
// sample's are, or as keys names them (table -> key columns).
inline long WalkDatabase(qndbFile* file, bool* failed,
                         const std::map<std::string, std::string>& keys = {}) {
  *failed = false;
  long seen = 0;
  std::vector<std::string> names;
  if (!TableNames(file, &names)) *failed = true;
  for (const std::string& name : names) {
    std::string keyColumns;
    for (const SampleTable& t : SampleTables())
      if (name == t.name) keyColumns = t.keyColumns;
    if (keys.count(name)) keyColumns = keys.at(name);
    qndbTree* tree = FindTableTree(file, string(name.c_str()), nullptr,
                                   (const uint8_t*)keyColumns.data(),
                                   (uint32_t)keyColumns.size());
    if (!tree) {
      *failed = true;
      continue;
    }
    std::vector<std::string> keys;
    std::vector<uint32_t> blobIds;
    while (tree->StepMatching()) {
      uint32_t length;
      const uint8_t* r = tree->CurrentRecord(&length);
      if (!r) break;
      seen++;
      qndb::RowReader reader(r, length);
      qndb::ColumnEntry entry;
      while (reader.Next(&entry)) {
      }
      qndb::BlobRecord blob;
      if (name == "sys$blob" && qndb::ParseBlobRecord(r, length, &blob) &&
          blob.kind == QN_DB_BLOB_LIST)
        blobIds.push_back(blob.id);
      tree->ReleaseCurrent();
      std::string key;
      if (tree->CurrentKey(&key)) keys.push_back(key);
    }
    if (tree->Failed()) *failed = true;
    for (const std::string& key : keys) {
      bool duplicate = false;
      if (!tree->Seek(key, &duplicate)) *failed = true;
    }
    delete tree;
    for (uint32_t id : blobIds) {
      std::string bytes;
      if (qndb::ReadBlobChain(BlobFetchOf(file, "sys$blob"), id, &bytes) != qndb::BlobRead::kRead)
        *failed = true;
    }
  }
  return seen;
}

}  // namespace dbtest
