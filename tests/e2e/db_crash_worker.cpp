// The worker of the database crash test (test_db_crash.py): it changes a
// database file in a loop of transactions, each committed and announced on
// standard output, until the driver kills it; then it checks what the file
// holds against a model of the transactions.
//
//   db_crash_worker init PATH          a new database with its tables
//   db_crash_worker run PATH FIRST     transactions FIRST, FIRST + 1, ...,
//                                      printing "committed N" after each
//   db_crash_worker check PATH N       opens the file (which rolls back what
//                                      the kill interrupted) and compares it
//                                      with the model after N and after N + 1
//                                      transactions (the kill may have come
//                                      between a commit and its line):
//                                      prints "ok M journal|flag|clean"
//
// Transaction j is the same in every run: it inserts rows of random length
// into a keyed table (a few hundred at times, so blocks and roots split in
// the middle of a transaction), a row into a keyless table, deletes and
// updates rows of earlier transactions, makes a table now and then (so that
// the directory splits too), every ninth time first makes changes that it
// rolls back, and every fifth time, part way, makes the changes of a
// statement that fails (rows added until blocks split, rows of earlier
// transactions deleted and replaced, a table made) and rolls them back to
// the savepoint before them, the transaction going on: a kill may come
// while they are undone.
//
// With QN_DB_CRASH_CACHE_BLOCKS=N in the environment the block cache holds
// N blocks, every tenth transaction inserts 900 rows (about ten times as
// many bytes as such a cache holds) and the cache is brought under its
// bound after each row, as the engine does between calls and between the
// rows of one statement's walk: blocks of the open transaction reach the
// file before its commit (and before the rollback of its decoy changes).
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "database/StoreSamples.h"
#include "database/store/Savepoint.h"

using namespace dbtest;

namespace {

const std::string kKey = Columns({1});

bool gBounded = false;

// Between two changes, as the engine between two calls.
bool Trim(qndbFile* file) { return !gBounded || TrimBlockCache(file); }

struct Model {
  std::map<int32_t, std::string> keyed;  // "t": key -> text
  std::multiset<std::string> log;       // "u"
  std::set<std::string> tables = {"t", "u"};
};

std::string TableName(int j) { return "x" + std::to_string(j) + std::string(60, '.'); }

// The changes of a statement that fails part way through transaction j,
// undone to the savepoint before them: nothing of them is in the model.
bool FailedStatement(int j, qndbFile* file) {
  if (!BeginSavepoint(file)) return false;
  for (int i = 0; i < 120; ++i)
    if (!AddRow(file, "t", kKey, Row({Int(1, 200000000 + j * 1000 + i), Text(2, std::string(150, 's'))}),
                true) ||
        !Trim(file))
      return false;
  qndbTree* tree = FindTableTree(file, string("t"), nullptr, (const uint8_t*)kKey.data(), 1);
  if (!tree) return false;
  std::string from = Row({Int(1, (j - 4) * 1000)}), key;
  bool ok = qndb::RecordKey(QN_DB_TAG_ROWS, (const uint8_t*)from.data(), (uint32_t)from.size(),
                            (const uint8_t*)kKey.data(), 1, &key) &&
            tree->Seek(key, nullptr);
  for (int n = 0; ok && n < 60 && tree->StepMatching(); ++n) {
    uint32_t length;
    const uint8_t* r = tree->CurrentRecord(&length);
    int32_t k = IntColumn(std::string((const char*)r, length), 1);
    tree->ReleaseCurrent();
    if (k % 3 == 0) {
      ok = tree->DeleteCurrent();
    } else if (k % 3 == 1) {
      std::string row = Row({Int(1, k), Text(2, "failed statement")});
      ok = tree->UpdateCurrent((const uint8_t*)row.data(), (uint32_t)row.size(), true);
    }
    ok = ok && Trim(file);
  }
  ok = ok && !tree->Failed();
  delete tree;
  return ok && CreateTableTree(file, string("failed"), nullptr) && RollbackToSavepoint(file);
}

// The changes of transaction j, on the model and, when file is given, on
// the file (false when the file refused one).
bool Transaction(int j, Model* model, qndbFile* file) {
  std::mt19937 random((uint32_t)j * 2654435761u);
  int inserts = j % 10 == 0 ? (gBounded ? 900 : 300) : 1 + (int)(random() % 30);
  std::vector<std::pair<int32_t, std::string>> rows;
  for (int i = 0; i < inserts; ++i)
    rows.push_back({j * 1000 + i, std::string(random() % 200, (char)('a' + j % 26))});
  if (file && j % 9 == 0) {
    for (int i = 0; i < 50; ++i)
      if (!AddRow(file, "t", kKey, Row({Int(1, 100000000 + i), Text(2, "decoy")}), true) ||
          !Trim(file))
        return false;
    if (!CreateTableTree(file, string("decoy"), nullptr) || !RollbackTransaction(file)) return false;
  }
  for (const auto& row : rows) {
    model->keyed[row.first] = row.second;
    if (file && (!AddRow(file, "t", kKey, Row({Int(1, row.first), Text(2, row.second)}), true) ||
                 !Trim(file)))
      return false;
  }
  if (file && j % 5 == 2 && !FailedStatement(j, file)) return false;
  std::string entry = "entry " + std::to_string(j);
  model->log.insert(entry);
  if (file && !AddRow(file, "u", "", Row({Text(1, entry)}), false)) return false;

  // Deletions of an older transaction's rows, updates of another's.
  int32_t deleteFrom = (j - 5) * 1000, updateFrom = (j - 2) * 1000;
  bool deletes = j > 5 && j % 3 == 0, updates = j > 2 && j % 4 == 0;
  if (deletes) model->keyed.erase(model->keyed.lower_bound(deleteFrom), model->keyed.lower_bound(deleteFrom + 1000));
  std::string updated = "updated " + std::to_string(j);
  if (updates) {
    for (auto at = model->keyed.lower_bound(updateFrom); at != model->keyed.end() && at->first < updateFrom + 5; ++at)
      at->second = updated;
  }
  if (file && (deletes || updates)) {
    qndbTree* tree = FindTableTree(file, string("t"), nullptr, (const uint8_t*)kKey.data(), 1);
    if (!tree) return false;
    bool ok = true;
    while (ok && tree->StepMatching()) {
      uint32_t n;
      const uint8_t* r = tree->CurrentRecord(&n);
      int32_t key = IntColumn(std::string((const char*)r, n), 1);
      tree->ReleaseCurrent();
      if (deletes && key >= deleteFrom && key < deleteFrom + 1000) ok = tree->DeleteCurrent();
      if (updates && key >= updateFrom && key < updateFrom + 5) {
        std::string row = Row({Int(1, key), Text(2, updated)});
        ok = tree->UpdateCurrent((const uint8_t*)row.data(), (uint32_t)row.size(), true);
      }
      // Between rows of one walk, as the engine's table cursor: the walk
      // finds its place again in blocks read anew.
      ok = ok && Trim(file);
    }
    ok = ok && !tree->Failed();
    delete tree;
    if (!ok) return false;
  }
  if (j % 7 == 0) {
    model->tables.insert(TableName(j));
    if (file && !CreateTableTree(file, string(TableName(j).c_str()), nullptr)) return false;
  }
  return !file || CommitTransaction(file);
}

int Fail(const char* what, qndbFile* file) {
  fprintf(stderr, "%s: %s\n", what, file ? StoreError(file).message.c_str() : "");
  return 1;
}

int Init(const std::string& path) {
  qndbFile* file = CreateDatabaseFileImage(string(path.c_str()));
  if (!file) return Fail("create", nullptr);
  if (!CreateTableTree(file, string("t"), nullptr) || !CreateTableTree(file, string("u"), nullptr) ||
      !CommitTransaction(file))
    return Fail("tables", file);
  return CloseDatabaseFile(file) ? 0 : 1;
}

int Run(const std::string& path, int first) {
  qndbStoreError error;
  qndbFile* file = OpenDatabaseFile(string(path.c_str()), &error);
  if (!file) {
    fprintf(stderr, "open: %s\n", error.message.c_str());
    return 1;
  }
  Model ignored;
  for (int j = first;; ++j) {
    if (!Transaction(j, &ignored, file)) return Fail("transaction", file);
    printf("committed %d\n", j);
    fflush(stdout);
  }
}

// What differs between the file and the model, or "".
std::string Compare(qndbFile* file, const Model& model) {
  std::vector<std::string> rows;
  if (!ReadRows(file, "t", kKey, &rows)) return "t cannot be read: " + StoreError(file).message;
  std::map<int32_t, std::string> keyed;
  int32_t last = INT32_MIN;
  for (const std::string& row : rows) {
    int32_t key = IntColumn(row, 1);
    if (key <= last) return "t out of order at " + std::to_string(key);
    last = key;
    keyed[key] = TextColumn(row, 2);
  }
  if (keyed != model.keyed)
    return "t holds " + std::to_string(keyed.size()) + " rows, the model " +
           std::to_string(model.keyed.size());
  if (!ReadRows(file, "u", "", &rows)) return "u cannot be read";
  std::multiset<std::string> log;
  for (const std::string& row : rows) log.insert(TextColumn(row, 1));
  if (log != model.log)
    return "u holds " + std::to_string(log.size()) + " rows, the model " + std::to_string(model.log.size());
  std::vector<std::string> names;
  if (!TableNames(file, &names)) return "the directory cannot be read";
  if (std::set<std::string>(names.begin(), names.end()) != model.tables ||
      names.size() != model.tables.size())
    return "the directory holds " + std::to_string(names.size()) + " tables, the model " +
           std::to_string(model.tables.size());
  // Every row is found by its key.
  qndbTree* tree = FindTableTree(file, string("t"), nullptr, (const uint8_t*)kKey.data(), 1);
  for (const auto& row : model.keyed) {
    std::string key;
    std::string probe = Row({Int(1, row.first)});
    bool duplicate = false;
    qndb::RecordKey(QN_DB_TAG_ROWS, (const uint8_t*)probe.data(), (uint32_t)probe.size(),
                    (const uint8_t*)kKey.data(), 1, &key);
    if (!tree || !tree->Seek(key, &duplicate) || !duplicate) {
      delete tree;
      return "seek misses " + std::to_string(row.first);
    }
  }
  delete tree;
  return "";
}

int Check(const std::string& path, int count) {
  qndbStoreError error;
  qndbFile* file = OpenDatabaseFile(string(path.c_str()), &error);
  if (!file) {
    printf("cannot open: %s\n", error.message.c_str());
    return 1;
  }
  const char* how = !file->recovery.needed ? "clean" : file->recovery.journalRestored ? "journal" : "flag";
  Model model;
  for (int j = 1; j <= count; ++j) Transaction(j, &model, nullptr);
  std::string before = Compare(file, model);
  if (before.empty()) {
    printf("ok %d %s\n", count, how);
    return CloseDatabaseFile(file) ? 0 : 1;
  }
  Transaction(count + 1, &model, nullptr);
  std::string after = Compare(file, model);
  if (after.empty()) {
    printf("ok %d %s\n", count + 1, how);
    return CloseDatabaseFile(file) ? 0 : 1;
  }
  printf("mismatch after %d: %s; after %d: %s\n", count, before.c_str(), count + 1, after.c_str());
  CloseDatabaseFile(file);
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (const char* blocks = getenv("QN_DB_CRASH_CACHE_BLOCKS")) {
    gBounded = true;
    SetDefaultBlockCacheLimit((uint32_t)atoi(blocks));
  }
  std::string mode = argc > 2 ? argv[1] : "";
  if (mode == "init") return Init(argv[2]);
  if (mode == "run" && argc > 3) return Run(argv[2], atoi(argv[3]));
  if (mode == "check" && argc > 3) return Check(argv[2], atoi(argv[3]));
  fprintf(stderr, "usage: db_crash_worker init|run|check PATH [N]\n");
  return 2;
}
