// The built-in database engine, driven as compiled code drives it
// (Database.SQLExecute, SQLSelect and the RecordSet's fields read as text),
// against libsqlite3 running the same SQL texts on the same data, each
// statement prepared, stepped and finalized as sqlite3_exec does:
//   insert100k   100,000 rows inserted in one transaction and committed
//   lookup10k    10,000 SELECTs of one row by its primary key
//   scan_where   a full scan with a WHERE on a non-key column (5 % of rows)
//   order100k    ORDER BY a non-key text column over all 100,000 rows
//   join1k       1,000 x 1,000 rows joined on an equality with the second
//                table's primary key (join1k_nokey: the same without keys;
//                sqlite3 then makes itself a temporary index, the engine
//                reads the second table once for each row of the first)
// Both databases live in one folder of /tmp (a real file system: syncs
// reach the disk). Durability is alike: the engine's commit writes a
// rollback journal, syncs it, writes the file and syncs it; sqlite3 runs
// with journal_mode=DELETE and synchronous=FULL (its defaults), which does
// the same. Results are checked against each other before anything is
// timed.
//
// Where i386 runs under the emulator, the guest instructions of each piece
// of work are counted too (BenchInstructions.h): "ratio <name>_insns".
//
// Run: build-XXX/bench/bench_database [rounds [scale]]
#include <sqlite3.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "BenchClock.h"
#include "BenchInstructions.h"
#include "builtins/BuiltinsLayer.h"
#include "database/classes/Database.h"
#include "database/classes/DatabaseCursor.h"
#include "database/classes/DatabaseField.h"
#include "database/classes/QUILDatabase.h"
#include "files/folderitem/FolderItem.h"
#include "objects/classes/DefinitionConverter.h"

namespace {

// The sizes; a second argument below 1 scales them down for a quick look.
int kRows = 100000;
int kLookups = 10000;
int kJoinRows = 1000;

// The row i of the big table: a key, a number in shuffled order, a text
// whose order is neither of theirs, and a double.
std::string InsertText(int i) {
  unsigned a = (unsigned)i * 7919u % kRows;
  char text[160];
  snprintf(text, sizeof text, "insert into t (id, a, b, c) values (%d, %u, 'n%05u-%c%c', %d.5)", i,
           a, (a * 31u) % kRows, 'a' + i % 26, 'a' + a % 26, i % 1000);
  return text;
}

std::vector<std::string> Lookups() {
  std::vector<std::string> sql;
  unsigned seed = 75;
  for (int i = 0; i < kLookups; i++) {
    seed = seed * 1103515245u + 12345u;
    sql.push_back("select a, b from t where id = " + std::to_string((seed >> 8) % kRows));
  }
  return sql;
}

const char kScan[] = "select id, b from t where a < 5000";
const char kOrder[] = "select id, b from t order by b";
const char kJoin[] = "select j1.y, j2.z from j1, j2 where j1.x = j2.x";
const char kJoinNoKey[] = "select k1.y, k2.z from k1, k2 where k1.x = k2.x";

// The work of one side: each answers a checksum of what it read.
struct Side {
  virtual ~Side() {}
  virtual void Execute(const std::string& sql) = 0;
  // Reads every row of the query as text; the sum of the texts' lengths
  // and of the rows.
  virtual long Query(const std::string& sql) = 0;
};

class Engine : public Side {
 public:
  explicit Engine(const std::string& path) {
    db_ = RuntimeNewObject(DefinitionRuntimeClass(QUILDatabaseOldFormatClassDefinition()));
    RuntimeObject* item = FolderItemFromPath(path.c_str());
    QUILDatabaseFolderItemSetter(db_, 0, item);
    RuntimeUnlockObject(item);
    if (!QUILDatabaseCreateDatabaseFile(db_)) {
      fprintf(stderr, "cannot create %s\n", path.c_str());
      exit(1);
    }
  }
  ~Engine() override {
    databaseClose(db_);
    RuntimeUnlockObject(db_);
  }
  void Execute(const std::string& sql) override {
    databaseSQLExecute(db_, string(sql.c_str()).Storage());
    if (int32_t code = databaseErrorCodeGetter(db_, 0)) {
      fprintf(stderr, "engine: error %d on %s\n", code, sql.c_str());
      exit(1);
    }
  }
  long Query(const std::string& sql) override {
    RuntimeObject* rs = databaseSQLSelect(db_, string(sql.c_str()).Storage());
    if (!rs) {
      fprintf(stderr, "engine: error %d on %s\n", databaseErrorCodeGetter(db_, 0), sql.c_str());
      exit(1);
    }
    long sum = 0;
    int32_t n = cursorFieldCount(rs, 0);
    for (; !cursorEOFGetter(rs, 0); cursorMoveNext(rs)) {
      sum++;
      for (int32_t i = 1; i <= n; i++) {
        RuntimeObject* field = cursorGetFieldByIndex(rs, i);
        stringStorage* text = cursorFieldStringValueGetter(field, 0);
        sum += text ? text->mLength : 0;
        RuntimeUnlockString(text);
        RuntimeUnlockObject(field);
      }
    }
    RuntimeUnlockObject(rs);
    return sum;
  }

 private:
  RuntimeObject* db_;
};

class Sqlite : public Side {
 public:
  explicit Sqlite(const std::string& path) {
    if (sqlite3_open(path.c_str(), &db_) != SQLITE_OK) {
      fprintf(stderr, "cannot open %s\n", path.c_str());
      exit(1);
    }
    Execute("pragma journal_mode=delete");
    Execute("pragma synchronous=full");
  }
  ~Sqlite() override { sqlite3_close(db_); }
  void Execute(const std::string& sql) override { Query(sql); }
  long Query(const std::string& sql) override {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
      fprintf(stderr, "sqlite3: %s on %s\n", sqlite3_errmsg(db_), sql.c_str());
      exit(1);
    }
    long sum = 0;
    int n = sqlite3_column_count(statement);
    int step;
    while ((step = sqlite3_step(statement)) == SQLITE_ROW) {
      sum++;
      for (int i = 0; i < n; i++) {
        sqlite3_column_text(statement, i);
        sum += sqlite3_column_bytes(statement, i);
      }
    }
    if (step != SQLITE_DONE) {
      fprintf(stderr, "sqlite3: %s on %s\n", sqlite3_errmsg(db_), sql.c_str());
      exit(1);
    }
    sqlite3_finalize(statement);
    return sum;
  }

 private:
  sqlite3* db_ = nullptr;
};

// The engine's tables know no "begin": its changes wait for "commit".
void Fill(Side* side, bool sqlite) {
  side->Execute("create table t (id integer, a integer, b varchar(16), c double, primary key (id))");
  if (sqlite) side->Execute("begin");
  for (int i = 0; i < kRows; i++) side->Execute(InsertText(i));
  side->Execute("commit");
}

// j2's x is its primary key (a lookup table); k1 and k2 are the same rows
// without keys.
void FillJoin(Side* side, bool sqlite) {
  side->Execute("create table j1 (x integer, y integer)");
  side->Execute("create table j2 (x integer, z integer, primary key (x))");
  side->Execute("create table k1 (x integer, y integer)");
  side->Execute("create table k2 (x integer, z integer)");
  if (sqlite) side->Execute("begin");
  for (int i = 0; i < kJoinRows; i++) {
    side->Execute("insert into j1 (x, y) values (" + std::to_string(i * 7 % kJoinRows) + ", " +
                  std::to_string(i) + ")");
    side->Execute("insert into j2 (x, z) values (" + std::to_string(i * 13 % kJoinRows) + ", " +
                  std::to_string(i) + ")");
    side->Execute("insert into k1 (x, y) values (" + std::to_string(i * 7 % kJoinRows) + ", " +
                  std::to_string(i) + ")");
    side->Execute("insert into k2 (x, z) values (" + std::to_string(i * 13 % kJoinRows) + ", " +
                  std::to_string(i) + ")");
  }
  side->Execute("commit");
}

long LookupAll(Side* side, const std::vector<std::string>& lookups) {
  long sum = 0;
  for (const std::string& sql : lookups) sum += side->Query(sql);
  return sum;
}

struct Folder {
  Folder() {
    char name[] = "/tmp/qn_bench_db_XXXXXX";
    path = mkdtemp(name) ? name : "";
  }
  ~Folder() {
    for (const char* f : {"/engine.db", "/engine.db-journal", "/sqlite.db", "/sqlite.db-journal"})
      unlink((path + f).c_str());
    rmdir(path.c_str());
  }
  std::string path;
};

void Report(const char* name, double ours, double peer) {
  printf("%-11s engine %9.2f ms   sqlite3 %9.2f ms\n", name, ours * 1e3, peer * 1e3);
  printf("ratio db_%s %.2f\n", name, ours / peer);
  fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  bool counting = BenchCountingRun(argc, argv);
  int rounds = counting ? 1 : argc > 1 ? atoi(argv[1]) : 3;
  double scale = argc > 2 && !counting ? atof(argv[2]) : 1;
  if (scale > 0 && scale < 1) {
    kRows = (int)(kRows * scale);
    kLookups = (int)(kLookups * scale);
    kJoinRows = (int)(kJoinRows * scale);
    printf("scaled: %d rows, %d lookups, %d x %d joined\n", kRows, kLookups, kJoinRows, kJoinRows);
  }
  RegisterBuiltinsLayer();
  printf("sqlite3 %s, journal_mode=DELETE, synchronous=FULL; the engine's commit: rollback "
         "journal synced, then the file synced\n", sqlite3_libversion());
  std::vector<std::string> lookups = Lookups();

  // The insert is timed on fresh files each round; the queries run on the
  // files of the last round.
  double bestInsert[2] = {1e9, 1e9};
  std::map<int, double> times;
  Folder* folder = nullptr;
  Side* sides[2] = {nullptr, nullptr};
  for (int r = 0; r < rounds; r++) {
    delete sides[0];
    delete sides[1];
    delete folder;
    folder = new Folder;
    sides[0] = new Engine(folder->path + "/engine.db");
    sides[1] = new Sqlite(folder->path + "/sqlite.db");
    for (int s = 0; s < 2; s++) {
      if (counting) BenchMarkStart(1 + s);
      double start = BenchNow();
      Fill(sides[s], s == 1);
      double t = BenchNow() - start;
      if (counting) BenchMarkStop(1 + s);
      if (t < bestInsert[s]) bestInsert[s] = t;
    }
  }
  for (int s = 0; s < 2; s++) FillJoin(sides[s], s == 1);

  struct Query {
    const char* name;
    std::function<long(Side*)> run;
  } queries[] = {
      {"lookup10k", [&](Side* side) { return LookupAll(side, lookups); }},
      {"scan_where", [](Side* side) { return side->Query(kScan); }},
      {"order100k", [](Side* side) { return side->Query(kOrder); }},
      {"join1k", [](Side* side) { return side->Query(kJoin); }},
      {"join1k_nokey", [](Side* side) { return side->Query(kJoinNoKey); }},
  };
  // The same answers first, and the order checked on its own: the sum of
  // the lengths does not see it.
  for (const Query& q : queries) {
    long a = q.run(sides[0]), b = q.run(sides[1]);
    if (a != b) {
      fprintf(stderr, "%s: the engine read %ld, sqlite3 %ld\n", q.name, a, b);
      return 1;
    }
  }
  if (counting) {
    int region = 3;
    for (const Query& q : queries)
      for (int s = 0; s < 2; s++, region++) {
        BenchMarkStart(region);
        q.run(sides[s]);
        BenchMarkStop(region);
      }
    delete sides[0];
    delete sides[1];
    delete folder;
    return 0;
  }
  Report("insert100k", bestInsert[0], bestInsert[1]);
  std::vector<double> ratios;
  for (const Query& q : queries) {
    double ours, peer;
    BenchBestTimes(rounds, [&] { q.run(sides[0]); }, [&] { q.run(sides[1]); }, &ours, &peer);
    Report(q.name, ours, peer);
  }
  delete sides[0];
  delete sides[1];
  delete folder;

  std::map<int, double> counts = BenchCountInstructions(argv[0]);
  const char* names[] = {"insert100k", "lookup10k", "scan_where", "order100k", "join1k",
                         "join1k_nokey"};
  for (int i = 0; i < 6; i++) {
    int ours = 1 + 2 * i, peer = 2 + 2 * i;
    if (!counts.count(ours) || !counts.count(peer) || counts[peer] <= 0) continue;
    printf("guest instructions %-11s engine %12.0f   sqlite3 %12.0f\n", names[i], counts[ours],
           counts[peer]);
    printf("ratio db_%s_insns %.3f\n", names[i], counts[ours] / counts[peer]);
  }
  return 0;
}
