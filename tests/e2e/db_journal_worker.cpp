// The worker of the journal test (test_db_journal.py): it makes a database,
// runs a transaction larger than its block cache (so that blocks of it are
// written into the file before its commit, their originals journaled
// first) and waits to be killed in the middle of it; then it checks what
// opening the file, by whatever name, gives.
//
//   db_journal_worker make PATH ROWS
//       a new database whose table t holds ROWS rows committed, each a key
//       and a text of 200 bytes; prints "made"
//   db_journal_worker pending PATH CACHE WALKS [scattered]
//       opens PATH with a cache of CACHE blocks and, in one transaction,
//       updates every row in place WALKS times over (a new text each
//       time), in key order or scattered (each row in another block than
//       the one before: a write-out every few rows), bringing the cache
//       under its bound between rows as the engine does; prints "pending"
//       and waits for the end of its input (the driver kills it first)
//   db_journal_worker growing PATH CACHE ROWS
//       opens PATH with a cache of CACHE blocks and, in one transaction,
//       adds ROWS rows after the last, so that the file grows (its new
//       blocks, and changed ones, written out before the commit); prints
//       "pending" and waits as pending does
//   db_journal_worker lower JOURNAL COUNT
//       rewrites the journal as naming COUNT blocks before its transaction,
//       its images past them left out and its checks made again (a journal
//       that reads well and names too few blocks); prints "lowered"
//   db_journal_worker check PATH ROWS
//       opens PATH and prints "rows N, M as committed" (M rows with the
//       text make gave them), or "refused CODE MESSAGE"
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "database/StoreSamples.h"
#include "database/store/Journal.h"
#include "database/store/JournalReader.h"

using namespace dbtest;

namespace {

const std::string kKey = Columns({1});

std::string CommittedText(int key) {
  return "committed " + std::to_string(key) + std::string(180, 'c');
}

int Make(const std::string& path, int rows) {
  qndbFile* file = CreateDatabaseFileImage(string(path.c_str()));
  bool ok = file && CreateTableTree(file, string("t"), nullptr);
  for (int i = 0; ok && i < rows; i++)
    ok = AddRow(file, "t", kKey, Row({Int(1, i), Text(2, CommittedText(i))}), true) &&
         TrimBlockCache(file);
  ok = ok && CommitTransaction(file);
  if (!ok) fprintf(stderr, "make: %s\n", StoreError(file).message.c_str());
  if (!CloseDatabaseFile(file) || !ok) return 1;
  printf("made\n");
  return 0;
}

bool UpdateEveryRow(qndbFile* file, int walk) {
  qndbTree* tree = FindTableTree(file, string("t"), nullptr, (const uint8_t*)kKey.data(), 1);
  if (!tree) return false;
  bool ok = true;
  while (ok && tree->StepMatching()) {
    uint32_t n;
    const uint8_t* r = tree->CurrentRecord(&n);
    int key = IntColumn(std::string((const char*)r, n), 1);
    tree->ReleaseCurrent();
    std::string text = "walk " + std::to_string(walk) + std::string(190, (char)('a' + walk % 26));
    std::string row = Row({Int(1, key), Text(2, text)});
    ok = tree->UpdateCurrent((const uint8_t*)row.data(), (uint32_t)row.size(), true) &&
         TrimBlockCache(file);
  }
  ok = ok && !tree->Failed();
  delete tree;
  return ok;
}

// Updates every row in place, in an order that goes to another block at
// each row (keys far apart), bringing the cache under its bound after each.
bool UpdateScattered(qndbFile* file, int rows, int walk) {
  qndbTree* tree = FindTableTree(file, string("t"), nullptr, (const uint8_t*)kKey.data(), 1);
  if (!tree) return false;
  bool ok = true;
  const int kStride = 37;
  for (int i = 0; ok && i < rows; i++) {
    int key = (int)((long)i * kStride % rows);
    std::string probe = Row({Int(1, key)}), sought;
    bool duplicate = false;
    ok = qndb::RecordKey(QN_DB_TAG_ROWS, (const uint8_t*)probe.data(), (uint32_t)probe.size(),
                         (const uint8_t*)kKey.data(), 1, &sought) &&
         tree->Seek(sought, &duplicate) && tree->StepMatching();
    if (!ok || !duplicate) break;
    std::string text = "walk " + std::to_string(walk) + std::string(190, (char)('a' + walk % 26));
    std::string row = Row({Int(1, key), Text(2, text)});
    ok = tree->UpdateCurrent((const uint8_t*)row.data(), (uint32_t)row.size(), true) &&
         TrimBlockCache(file);
  }
  ok = ok && !tree->Failed();
  delete tree;
  return ok;
}

// Says the transaction is under way and waits to be killed.
void WaitForTheEnd() {
  printf("pending\n");
  fflush(stdout);
  char c;
  while (read(0, &c, 1) > 0) {
  }
}

int Pending(const std::string& path, int cache, int walks, bool scattered) {
  qndbStoreError error;
  qndbFile* file = OpenDatabaseFile(string(path.c_str()), &error);
  if (!file) {
    fprintf(stderr, "open: %s\n", error.message.c_str());
    return 1;
  }
  SetBlockCacheLimit(file, (uint32_t)cache);
  std::vector<std::string> rows;
  if (scattered && !ReadRows(file, "t", kKey, &rows)) return 1;
  for (int walk = 0; walk < walks; walk++)
    if (!(scattered ? UpdateScattered(file, (int)rows.size(), walk)
                    : UpdateEveryRow(file, walk))) {
      fprintf(stderr, "update: %s\n", StoreError(file).message.c_str());
      return 1;
    }
  if (!file->spilled) {
    fprintf(stderr, "no block of the transaction went out before its commit\n");
    return 1;
  }
  WaitForTheEnd();
  return 0;
}

int Growing(const std::string& path, int cache, int rows) {
  qndbStoreError error;
  qndbFile* file = OpenDatabaseFile(string(path.c_str()), &error);
  if (!file) {
    fprintf(stderr, "open: %s\n", error.message.c_str());
    return 1;
  }
  SetBlockCacheLimit(file, (uint32_t)cache);
  for (int i = 0; i < rows; i++)
    if (!AddRow(file, "t", kKey, Row({Int(1, 1000000 + i), Text(2, "added " + CommittedText(i))}),
                true) ||
        !TrimBlockCache(file)) {
      fprintf(stderr, "add: %s\n", StoreError(file).message.c_str());
      return 1;
    }
  if (!file->spilled || file->blockCount <= file->committedBlockCount) {
    fprintf(stderr, "the file did not grow before the commit\n");
    return 1;
  }
  WaitForTheEnd();
  return 0;
}

int Lower(const std::string& path, uint32_t count) {
  qndb::JournalReader reader;
  if (reader.Read(path) != qndb::JournalState::kWhole) {
    fprintf(stderr, "%s is no whole journal\n", path.c_str());
    return 1;
  }
  qndb::Journal journal;
  static_cast<qndb::JournalBinding&>(journal) = reader.Binding();
  journal.blockCount = count;
  for (size_t i = 0; i < reader.ImageCount(); i++) {
    if (reader.ImageBlock(i) >= count) continue;
    std::string bytes(QN_DB_BLOCK_SIZE, '\0');
    if (!reader.ReadImage(i, (uint8_t*)&bytes[0])) return 1;
    journal.images.push_back({reader.ImageBlock(i), bytes});
  }
  int error = 0;
  if (!qndb::WriteJournal(path, journal, &error)) {
    fprintf(stderr, "%s cannot be written: %d\n", path.c_str(), error);
    return 1;
  }
  printf("lowered\n");
  return 0;
}

int Check(const std::string& path, int rows) {
  qndbStoreError error;
  qndbFile* file = OpenDatabaseFile(string(path.c_str()), &error);
  if (!file) {
    printf("refused %d %s\n", error.code, error.message.c_str());
    return 0;
  }
  std::vector<std::string> read;
  if (!ReadRows(file, "t", kKey, &read)) {
    printf("unreadable %s\n", StoreError(file).message.c_str());
    CloseDatabaseFile(file);
    return 1;
  }
  int same = 0;
  for (const std::string& row : read) {
    int key = IntColumn(row, 1);
    same += key >= 0 && key < rows && TextColumn(row, 2) == CommittedText(key);
  }
  printf("rows %d, %d as committed\n", (int)read.size(), same);
  return CloseDatabaseFile(file) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  std::string mode = argc > 3 ? argv[1] : "";
  if (mode == "make") return Make(argv[2], atoi(argv[3]));
  if (mode == "pending" && argc > 4)
    return Pending(argv[2], atoi(argv[3]), atoi(argv[4]),
                   argc > 5 && std::string(argv[5]) == "scattered");
  if (mode == "growing" && argc > 4) return Growing(argv[2], atoi(argv[3]), atoi(argv[4]));
  if (mode == "lower") return Lower(argv[2], (uint32_t)strtoul(argv[3], nullptr, 10));
  if (mode == "check") return Check(argv[2], atoi(argv[3]));
  fprintf(stderr, "usage: db_journal_worker make|pending|growing|lower|check PATH ...\n");
  return 2;
}
