// The built-in database engine, driven as compiled code drives it
// (Database.SQLExecute, SQLSelect, and each column of each row read through
// IdxField in the column's own type: IntegerValue, DoubleValue or
// StringValue), against libsqlite3 running the same SQL texts on the same
// data, each statement prepared, stepped and finalized, each column read
// with sqlite3_column_int, _double or _text and _bytes:
//   insert100k   100,000 rows inserted in one transaction and committed
//   lookup10k    10,000 SELECTs of one row by its primary key
//   scan_where   a full scan with a WHERE on a non-key column (5 % of rows)
//   order100k    ORDER BY a non-key text column over all 100,000 rows
//   range10k     the rows of 10,000 consecutive keys (id >= x AND id < y)
//   range100     100 SELECTs of 100 consecutive keys each
//   like_prefix  the rows whose text key starts with a literal (LIKE 'x%')
//   group1k      GROUP BY a column of 1,000 values, with COUNT(*) and SUM
//   join1k       1,000 x 1,000 rows joined on an equality with the second
//                table's primary key (join1k_nokey: the same without keys;
//                sqlite3 then makes itself a temporary index, the engine
//                reads the second table once for each row of the first)
//   join10k      10,000 x 10,000 rows joined on the second table's key
//   scan1m       every column of every row of a table of 1,000,000 rows
//   update10     UPDATE of 10 % of the rows (scattered over the table) to
//                a value neither side holds yet (another each run),
//                committed
//   refill100k   every key of the big table deleted and inserted again in
//                one transaction, committed (the refill_load ratio: the
//                engine's refill against its own first load)
//   commit1k     1,000 small commits: one row inserted and committed at a
//                time, the engine by INSERT and Database.Commit, sqlite3 by
//                the INSERT alone (its own commit of each statement), both
//                with the durability below
//
// A measured region holds only the work of one side: the statements, and
// for a query the reading of every column of every row with a cheap sum of
// what was read (integers and doubles by their value, a text by its length
// and first byte) that the compiler cannot drop. Before anything is
// measured, each query's whole result is checked: both sides hash every
// value of every row read as text (numbers by their value, so 3 and 3.0
// agree; a join's rows in any order) and the hashes, and the sums of the
// typed reads, must be equal. A phase that changes rows is checked by a
// query after it, outside its region.
//
// The engine's cost per statement must not grow with the number of tables
// in the file: tables_lookup is the engine's lookup10k with more tables in
// the file against the same with one (ratio of the engine to itself,
// instructions where they are counted).
//
// Both databases live in one folder of /tmp (a real file system: syncs
// reach the disk) and cache the same bytes: the engine's block cache
// (1,024 blocks of 8 KB, or QN_BENCH_DB_CACHE_BLOCKS) and sqlite3's page
// cache (PRAGMA cache_size of as many KB). Durability is alike: the
// engine's commit writes a rollback journal, syncs it and its folder,
// writes the file and syncs it (five syncs a commit in all, a file's by
// fdatasync); sqlite3 runs with journal_mode=DELETE and synchronous=FULL
// (its defaults), which does the same with four fdatasyncs. The engine
// holds its file
// alone, so sqlite3 runs with locking_mode=exclusive (no lock taken and
// dropped per statement).
//
// Where i386 runs under the emulator, the guest instructions of each piece
// of work are counted too (BenchInstructions.h): "ratio <name>_insns".
//
// Run: build-XXX/bench/bench_database [rounds [scale]] (QN_BENCH_DB_SCALE
// scales the counting run as well). Unscaled, the table t of lookup10k,
// update10 and refill100k holds 100,000 rows.
// Memory: build-XXX/bench/bench_database rss ROWS engine|sqlite3 inserts
// ROWS rows in one transaction on one side alone and prints the process's
// peak resident set (the engine's block cache is bounded; a transaction
// larger than it writes blocks out before its commit).
#include <sqlite3.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/resource.h>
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
#include "database/store/DatabaseFile.h"
#include "files/folderitem/FolderItem.h"
#include "objects/classes/DefinitionConverter.h"

namespace {

// The sizes; a second argument below 1 scales them down for a quick look.
int kRows = 100000;
int kLookups = 10000;
int kJoinRows = 1000;
int kBigJoinRows = 10000;
int kWords = 10000;
int kScanRows = 1000000;
int kCommits = 1000;

// The row i of a table of rows rows: a key, a number in shuffled order, a
// text whose order is neither of theirs, and a double of 1,000 values.
std::string InsertText(const char* table, int i, int rows) {
  unsigned a = (unsigned)i * 7919u % (unsigned)rows;
  char text[160];
  snprintf(text, sizeof text, "insert into %s (id, a, b, c) values (%d, %u, 'n%05u-%c%c', %d.5)",
           table, i, a, (a * 31u) % (unsigned)rows, 'a' + i % 26, 'a' + a % 26, i % 1000);
  return text;
}

std::string InsertText(int i) { return InsertText("t", i, kRows); }

std::vector<std::string> Lookups() {
  std::vector<std::string> sql;
  unsigned seed = 75;
  for (int i = 0; i < kLookups; i++) {
    seed = seed * 1103515245u + 12345u;
    sql.push_back("select a, b from t where id = " + std::to_string((seed >> 8) % kRows));
  }
  return sql;
}

std::vector<std::string> Ranges() {
  std::vector<std::string> sql;
  unsigned seed = 31;
  for (int i = 0; i < 100; i++) {
    seed = seed * 1103515245u + 12345u;
    unsigned from = (seed >> 8) % (kRows > 100 ? kRows - 100 : 1);
    sql.push_back("select id, a from t where id >= " + std::to_string(from) + " and id < " +
                  std::to_string(from + 100));
  }
  return sql;
}

std::string Range10k() {
  int from = kRows / 2 - kRows / 20;
  return "select id, a from t where id >= " + std::to_string(from) + " and id < " +
         std::to_string(from + kRows / 10);
}

const char kScan[] = "select id, b from t where a < 5000";
const char kOrder[] = "select id, b from t order by b";
const char kGroup[] = "select c, count(*), sum(a) from t group by c";
const char kLike[] = "select name, n from w where name like 'w012%'";
const char kJoin[] = "select j1.y, j2.z from j1, j2 where j1.x = j2.x";
const char kJoinNoKey[] = "select k1.y, k2.z from k1, k2 where k1.x = k2.x";
const char kBigJoin[] = "select m1.y, m2.z from m1, m2 where m1.x = m2.x";
const char kScanAll[] = "select id, a, b, c from s";

// A query and the type its application reads each column in, one letter a
// column: i IntegerValue, d DoubleValue, t StringValue.
struct Query {
  std::string sql;
  const char* types;
};

// What a query read, for the check before anything is measured: its rows,
// a hash of every value as text in order, and the sum of each row's hash
// (for a join, whose order SQL leaves open: sqlite3 picks which table to
// read first).
struct Read {
  long rows = 0;
  uint64_t hash = 1469598103934665603ull;
  uint64_t row = 1469598103934665603ull;
  uint64_t sum = 0;
  void Add(const char* text, size_t n) {
    // A number counts by its value: the engine writes a SUM of integers
    // as a double, sqlite3 as an integer.
    char number[40];
    if (n > 0 && n < 32) {
      char copy[32];
      memcpy(copy, text, n);
      copy[n] = 0;
      char* end;
      double v = strtod(copy, &end);
      if (*end == 0) {
        n = (size_t)snprintf(number, sizeof number, "%.10g", v);
        text = number;
      }
    }
    for (size_t i = 0; i < n; i++) {
      hash = (hash ^ (uint8_t)text[i]) * 1099511628211ull;
      row = (row ^ (uint8_t)text[i]) * 1099511628211ull;
    }
    hash = (hash ^ 0x1F) * 1099511628211ull;
    row = (row ^ 0x1F) * 1099511628211ull;
  }
  void EndRow() {
    rows++;
    hash = (hash ^ 0x1E) * 1099511628211ull;
    sum += row;
    row = 1469598103934665603ull;
  }
  void Add(const Read& other) {
    rows += other.rows;
    hash = (hash ^ other.hash) * 1099511628211ull;
    sum += other.sum;
  }
  bool Same(const Read& o, bool ordered) const {
    return rows == o.rows && (ordered ? hash == o.hash : sum == o.sum);
  }
};

// The cheap sum of the measured reads: the same on both sides for the same
// values, whatever their order.
inline uint64_t TextSum(const char* bytes, int32_t length) {
  return (uint64_t)length + (length > 0 ? (uint8_t)bytes[0] : 0);
}
inline uint64_t DoubleSum(double v) { return (uint64_t)(int64_t)(v * 2); }

// The work of one side.
struct Side {
  virtual ~Side() {}
  virtual void Execute(const std::string& sql) = 0;
  // Reads every row of the query as text, for the check.
  virtual Read Check(const std::string& sql) = 0;
  // What an application does: every column of every row read in its type.
  virtual uint64_t Fetch(const Query& q) = 0;
  // Ends the transaction as an application does (the engine's
  // Database.Commit); sqlite3 commits each statement outside BEGIN itself.
  virtual void Commit() {}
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
  void Commit() override {
    databaseCommit(db_);
    if (int32_t code = databaseErrorCodeGetter(db_, 0)) {
      fprintf(stderr, "engine: error %d on commit\n", code);
      exit(1);
    }
  }
  Read Check(const std::string& sql) override {
    RuntimeObject* rs = Select(sql);
    Read read;
    int32_t n = cursorFieldCount(rs, 0);
    for (; !cursorEOFGetter(rs, 0); cursorMoveNext(rs)) {
      for (int32_t i = 1; i <= n; i++) {
        RuntimeObject* field = cursorGetFieldByIndex(rs, i);
        stringStorage* text = cursorFieldStringValueGetter(field, 0);
        const char* bytes = text ? stringStorage::CString(text) : nullptr;
        read.Add(bytes ? bytes : "", text ? (size_t)text->mLength : 0);
        RuntimeUnlockString(text);
        RuntimeUnlockObject(field);
      }
      read.EndRow();
    }
    RuntimeUnlockObject(rs);
    return read;
  }
  uint64_t Fetch(const Query& q) override {
    RuntimeObject* rs = Select(q.sql);
    uint64_t sum = 0;
    int32_t n = (int32_t)strlen(q.types);
    for (; !cursorEOFGetter(rs, 0); cursorMoveNext(rs)) {
      for (int32_t i = 0; i < n; i++) {
        RuntimeObject* field = cursorGetFieldByIndex(rs, i + 1);
        if (q.types[i] == 'i') {
          sum += (uint64_t)(int64_t)cursorFieldIntegerValueGetter(field, 0);
        } else if (q.types[i] == 'd') {
          sum += DoubleSum(cursorFieldDoubleValueGetter(field, 0));
        } else {
          stringStorage* text = cursorFieldStringValueGetter(field, 0);
          if (text) sum += TextSum(stringStorage::CString(text), text->mLength);
          RuntimeUnlockString(text);
        }
        RuntimeUnlockObject(field);
      }
    }
    RuntimeUnlockObject(rs);
    return sum;
  }

 private:
  RuntimeObject* Select(const std::string& sql) {
    RuntimeObject* rs = databaseSQLSelect(db_, string(sql.c_str()).Storage());
    if (!rs) {
      fprintf(stderr, "engine: error %d on %s\n", databaseErrorCodeGetter(db_, 0), sql.c_str());
      exit(1);
    }
    return rs;
  }
  RuntimeObject* db_;
};

class Sqlite : public Side {
 public:
  Sqlite(const std::string& path, int cacheKilobytes) {
    if (sqlite3_open(path.c_str(), &db_) != SQLITE_OK) {
      fprintf(stderr, "cannot open %s\n", path.c_str());
      exit(1);
    }
    Execute("pragma journal_mode=delete");
    Execute("pragma synchronous=full");
    Execute("pragma locking_mode=exclusive");
    Execute("pragma cache_size=-" + std::to_string(cacheKilobytes));
    // The engine's LIKE is case-sensitive.
    Execute("pragma case_sensitive_like=on");
  }
  ~Sqlite() override { sqlite3_close(db_); }
  void Execute(const std::string& sql) override {
    sqlite3_stmt* statement = Prepare(sql);
    int step;
    while ((step = sqlite3_step(statement)) == SQLITE_ROW) {
    }
    Finish(statement, step, sql);
  }
  Read Check(const std::string& sql) override {
    sqlite3_stmt* statement = Prepare(sql);
    Read read;
    int n = sqlite3_column_count(statement);
    int step;
    while ((step = sqlite3_step(statement)) == SQLITE_ROW) {
      for (int i = 0; i < n; i++) {
        const unsigned char* text = sqlite3_column_text(statement, i);
        read.Add(text ? (const char*)text : "", (size_t)sqlite3_column_bytes(statement, i));
      }
      read.EndRow();
    }
    Finish(statement, step, sql);
    return read;
  }
  uint64_t Fetch(const Query& q) override {
    sqlite3_stmt* statement = Prepare(q.sql);
    uint64_t sum = 0;
    int n = (int)strlen(q.types);
    int step;
    while ((step = sqlite3_step(statement)) == SQLITE_ROW) {
      for (int i = 0; i < n; i++) {
        if (q.types[i] == 'i') {
          sum += (uint64_t)(int64_t)sqlite3_column_int(statement, i);
        } else if (q.types[i] == 'd') {
          sum += DoubleSum(sqlite3_column_double(statement, i));
        } else {
          const unsigned char* text = sqlite3_column_text(statement, i);
          if (text) sum += TextSum((const char*)text, sqlite3_column_bytes(statement, i));
        }
      }
    }
    Finish(statement, step, q.sql);
    return sum;
  }

 private:
  sqlite3_stmt* Prepare(const std::string& sql) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
      fprintf(stderr, "sqlite3: %s on %s\n", sqlite3_errmsg(db_), sql.c_str());
      exit(1);
    }
    return statement;
  }
  void Finish(sqlite3_stmt* statement, int step, const std::string& sql) {
    if (step != SQLITE_DONE) {
      fprintf(stderr, "sqlite3: %s on %s\n", sqlite3_errmsg(db_), sql.c_str());
      exit(1);
    }
    sqlite3_finalize(statement);
  }
  sqlite3* db_ = nullptr;
};

// The engine's tables know no "begin": its changes wait for "commit".
void Fill(Side* side, bool sqlite) {
  side->Execute("create table t (id integer, a integer, b varchar(16), c double, primary key (id))");
  if (sqlite) side->Execute("begin");
  for (int i = 0; i < kRows; i++) side->Execute(InsertText(i));
  side->Execute("commit");
}

// j2's and m2's x is their primary key (a lookup table); k1 and k2 are
// j1's and j2's rows without keys; w is keyed by a text; s is the table of
// the big scan, made as t is.
void FillMore(Side* side, bool sqlite) {
  side->Execute("create table j1 (x integer, y integer)");
  side->Execute("create table j2 (x integer, z integer, primary key (x))");
  side->Execute("create table k1 (x integer, y integer)");
  side->Execute("create table k2 (x integer, z integer)");
  side->Execute("create table m1 (x integer, y integer)");
  side->Execute("create table m2 (x integer, z integer, primary key (x))");
  side->Execute("create table w (name varchar(16), n integer, primary key (name))");
  side->Execute("create table s (id integer, a integer, b varchar(16), c double, primary key (id))");
  side->Execute("create table k (id integer, a integer, b varchar(16), c double, primary key (id))");
  if (sqlite) side->Execute("begin");
  for (int i = 0; i < kJoinRows; i++) {
    std::string x1 = std::to_string(i * 7 % kJoinRows), x2 = std::to_string(i * 13 % kJoinRows);
    std::string y = std::to_string(i);
    side->Execute("insert into j1 (x, y) values (" + x1 + ", " + y + ")");
    side->Execute("insert into j2 (x, z) values (" + x2 + ", " + y + ")");
    side->Execute("insert into k1 (x, y) values (" + x1 + ", " + y + ")");
    side->Execute("insert into k2 (x, z) values (" + x2 + ", " + y + ")");
  }
  for (int i = 0; i < kBigJoinRows; i++) {
    std::string y = std::to_string(i);
    side->Execute("insert into m1 (x, y) values (" + std::to_string(i * 7 % kBigJoinRows) + ", " +
                  y + ")");
    side->Execute("insert into m2 (x, z) values (" + std::to_string(i * 13 % kBigJoinRows) + ", " +
                  y + ")");
  }
  for (int i = 0; i < kWords; i++) {
    char name[16];
    snprintf(name, sizeof name, "w%05u", (unsigned)i * 7919u % (unsigned)kWords);
    side->Execute(std::string("insert into w (name, n) values ('") + name + "', " +
                  std::to_string(i) + ")");
  }
  side->Execute("commit");
  // The big table in transactions of 100,000 rows (the engine's cache
  // stays within its bound either way; fewer rows a commit only keeps the
  // fill's journals small).
  for (int from = 0; from < kScanRows; from += 100000) {
    if (sqlite) side->Execute("begin");
    for (int i = from; i < kScanRows && i < from + 100000; i++)
      side->Execute(InsertText("s", i, kScanRows));
    side->Execute("commit");
  }
}

uint64_t FetchAll(Side* side, const std::vector<Query>& queries) {
  uint64_t sum = 0;
  for (const Query& q : queries) sum += side->Fetch(q);
  return sum;
}

Read CheckAll(Side* side, const std::vector<Query>& queries) {
  Read read;
  for (const Query& q : queries) read.Add(side->Check(q.sql));
  return read;
}

std::vector<Query> Typed(const std::vector<std::string>& sql, const char* types) {
  std::vector<Query> queries;
  for (const std::string& s : sql) queries.push_back({s, types});
  return queries;
}

// 10 % of the rows, scattered over the table, set to a text neither side
// holds yet (run counts the runs of the side: each run changes every row
// it reaches, as long as the texts it replaces), committed.
const char kUpdatedRows[] = "a < ";
std::string UpdateText(int run) {
  char text[160];
  snprintf(text, sizeof text, "update t set b = 'u%08d' where %s%d", run, kUpdatedRows, kRows / 10);
  return text;
}
void Update(Side* side, bool sqlite, int run) {
  if (sqlite) side->Execute("begin");
  side->Execute(UpdateText(run));
  side->Execute("commit");
}

// Every key of the big table deleted (a range of keys: the rows are
// deleted one by one on both sides) and inserted again, committed: the
// table ends as it was filled.
void Refill(Side* side, bool sqlite) {
  if (sqlite) side->Execute("begin");
  side->Execute("delete from t where id < " + std::to_string(kRows));
  for (int i = 0; i < kRows; i++) side->Execute(InsertText(i));
  side->Execute("commit");
}

// kCommits rows of the table k, each inserted and committed on its own
// (run counts the runs of the side: each run adds other keys).
void Commits(Side* side, bool sqlite, int run) {
  for (int i = 0; i < kCommits; i++) {
    side->Execute(InsertText("k", run * kCommits + i, kCommits * 100));
    // sqlite3 outside BEGIN commits the statement itself.
    if (!sqlite) side->Commit();
  }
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
  printf("%-12s engine %9.2f ms   sqlite3 %9.2f ms\n", name, ours * 1e3, peer * 1e3);
  printf("ratio db_%s %.2f\n", name, ours / peer);
  fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  // QN_BENCH_DB_CACHE_BLOCKS=N: the engine's block cache bound, in 8 KB
  // blocks, in place of its default (to see what the bound costs); sqlite3
  // gets as many bytes.
  if (const char* blocks = getenv("QN_BENCH_DB_CACHE_BLOCKS"))
    SetDefaultBlockCacheLimit((uint32_t)atoi(blocks));
  const int cacheKilobytes = (int)DefaultBlockCacheLimit() * 8;
  if (argc > 3 && strcmp(argv[1], "rss") == 0) {
    kRows = atoi(argv[2]);
    bool sqlite = strcmp(argv[3], "sqlite3") == 0;
    RegisterBuiltinsLayer();
    Folder folder;
    Side* side = sqlite ? (Side*)new Sqlite(folder.path + "/sqlite.db", cacheKilobytes)
                        : (Side*)new Engine(folder.path + "/engine.db");
    double start = BenchNow();
    Fill(side, sqlite);
    double t = BenchNow() - start;
    delete side;
    struct rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    printf("%s: %d rows inserted in one transaction in %.1f s, peak resident set %.1f MB\n",
           sqlite ? "sqlite3" : "engine", kRows, t, usage.ru_maxrss / 1024.0);
    return 0;
  }
  bool counting = BenchCountingRun(argc, argv);
  int rounds = counting ? 1 : argc > 1 ? atoi(argv[1]) : 3;
  double scale = argc > 2 && !counting ? atof(argv[2]) : 1;
  // QN_BENCH_DB_SCALE=<below 1>: the scale for the counting run too (a
  // quick look at the instructions of a change).
  if (const char* s = getenv("QN_BENCH_DB_SCALE")) scale = atof(s);
  if (scale > 0 && scale < 1) {
    kRows = (int)(kRows * scale);
    kLookups = (int)(kLookups * scale);
    kJoinRows = (int)(kJoinRows * scale);
    kBigJoinRows = (int)(kBigJoinRows * scale);
    kWords = (int)(kWords * scale);
    kScanRows = (int)(kScanRows * scale);
    kCommits = (int)(kCommits * scale);
    printf("scaled: %d rows, %d lookups, %d x %d joined\n", kRows, kLookups, kJoinRows, kJoinRows);
  }
  RegisterBuiltinsLayer();
  printf("sqlite3 %s, journal_mode=DELETE, synchronous=FULL, locking_mode=exclusive, cache %d KB; "
         "the engine's commit: rollback journal synced, then the file synced; its cache %d KB\n",
         sqlite3_libversion(), cacheKilobytes, cacheKilobytes);
  std::vector<Query> lookups = Typed(Lookups(), "it");
  std::vector<Query> ranges = Typed(Ranges(), "ii");
  Query range10k{Range10k(), "ii"};

  // Regions of the counting run: 1 and 2 the insert; then two a phase.
  enum { kInsertRegion = 1, kLookupOneTableRegion = 3, kPhaseRegions = 5 };

  // The insert is timed on fresh files each round; the queries run on the
  // files of the last round.
  double bestInsert[2] = {1e9, 1e9};
  Folder* folder = nullptr;
  Side* sides[2] = {nullptr, nullptr};
  for (int r = 0; r < rounds; r++) {
    delete sides[0];
    delete sides[1];
    delete folder;
    folder = new Folder;
    sides[0] = new Engine(folder->path + "/engine.db");
    sides[1] = new Sqlite(folder->path + "/sqlite.db", cacheKilobytes);
    for (int s = 0; s < 2; s++) {
      if (counting) BenchMarkStart(kInsertRegion + s);
      double start = BenchNow();
      Fill(sides[s], s == 1);
      double t = BenchNow() - start;
      if (counting) BenchMarkStop(kInsertRegion + s);
      if (t < bestInsert[s]) bestInsert[s] = t;
    }
  }
  // The engine's lookups with the one table, then with more.
  double lookupOneTable = 0;
  if (counting) {
    BenchMarkStart(kLookupOneTableRegion);
    FetchAll(sides[0], lookups);
    BenchMarkStop(kLookupOneTableRegion);
  } else {
    double unused;
    BenchBestTimes(rounds, [&] { FetchAll(sides[0], lookups); }, [] {}, &lookupOneTable, &unused);
  }
  for (int s = 0; s < 2; s++) FillMore(sides[s], s == 1);

  // A phase: its measured work (a query's reads, or a change), and for a
  // change the query that checks it. Each side counts its runs of a phase
  // (update10 sets another text each run).
  int runs[2] = {0, 0};
  struct Phase {
    const char* name;
    std::vector<Query> queries;  // a query phase: these, one after another
    std::function<void(Side*, bool, int)> change;  // a change phase
    Query checked = {};                             // and its check
    bool ordered = true;
  } phases[] = {
      {"lookup10k", lookups},
      {"scan_where", {{kScan, "it"}}},
      {"order100k", {{kOrder, "it"}}},
      {"range10k", {range10k}},
      {"range100", ranges},
      {"like_prefix", {{kLike, "ti"}}},
      {"group1k", {{kGroup, "did"}}},
      {"join1k", {{kJoin, "ii"}}, nullptr, {}, false},
      {"join1k_nokey", {{kJoinNoKey, "ii"}}, nullptr, {}, false},
      {"join10k", {{kBigJoin, "ii"}}, nullptr, {}, false},
      {"scan1m", {{kScanAll, "iitd"}}},
      // Last: they change the rows the others read (the refill puts them
      // back as they were filled, and leaves its deleted rows in the
      // blocks it does not read again).
      {"update10", {}, Update,
       {std::string("select id, b from t where ") + kUpdatedRows + std::to_string(kRows / 10),
        "it"}},
      {"refill100k", {}, [](Side* side, bool sqlite, int) { Refill(side, sqlite); },
       {"select id, a, b, c from t where id < 100 or id >= " + std::to_string(kRows - 100),
        "iitd"}},
      {"commit1k", {}, Commits, {"select id, a, b, c from k", "iitd"}},
  };
  auto measured = [&](const Phase& p, int s) {
    if (p.change) p.change(sides[s], s == 1, ++runs[s]);
    else FetchAll(sides[s], p.queries);
  };
  // The same answers first, every value of every row in order, and the
  // same sums of the typed reads; a phase that changes the rows is checked
  // just before it is measured, after the others, so that they read the
  // rows as they were filled.
  auto check = [&](const Phase& p) {
    if (p.change)
      for (int s = 0; s < 2; s++) p.change(sides[s], s == 1, ++runs[s]);
    std::vector<Query> queries = p.change ? std::vector<Query>{p.checked} : p.queries;
    Read a = CheckAll(sides[0], queries), b = CheckAll(sides[1], queries);
    uint64_t sumA = FetchAll(sides[0], queries), sumB = FetchAll(sides[1], queries);
    if (a.Same(b, p.ordered) && sumA == sumB) return true;
    fprintf(stderr, "%s: the engine read %ld rows (hash %016llx, sum %llu), sqlite3 %ld (%016llx, %llu)\n",
            p.name, a.rows, (unsigned long long)a.hash, (unsigned long long)sumA, b.rows,
            (unsigned long long)b.hash, (unsigned long long)sumB);
    return false;
  };
  for (const Phase& p : phases)
    if (!p.change && !check(p)) return 1;
  if (counting) {
    int region = kPhaseRegions;
    for (const Phase& p : phases) {
      if (p.change && !check(p)) return 1;
      for (int s = 0; s < 2; s++, region++) {
        BenchMarkStart(region);
        measured(p, s);
        BenchMarkStop(region);
      }
    }
    delete sides[0];
    delete sides[1];
    delete folder;
    return 0;
  }
  Report("insert100k", bestInsert[0], bestInsert[1]);
  double lookupMoreTables = 0, refill = 0;
  for (const Phase& p : phases) {
    if (p.change && !check(p)) return 1;
    double ours, peer;
    BenchBestTimes(rounds, [&] { measured(p, 0); }, [&] { measured(p, 1); }, &ours, &peer);
    Report(p.name, ours, peer);
    if (strcmp(p.name, "lookup10k") == 0) lookupMoreTables = ours;
    if (strcmp(p.name, "refill100k") == 0) refill = ours;
  }
  // Keys put back where rows of them were deleted against the first load.
  printf("refill100k engine %9.2f ms, its first load %9.2f ms\n", refill * 1e3,
         bestInsert[0] * 1e3);
  printf("ratio db_refill_load %.2f\n", refill / bestInsert[0]);
  printf("lookup10k with 1 table %9.2f ms, with 8 %9.2f ms\n", lookupOneTable * 1e3,
         lookupMoreTables * 1e3);
  printf("ratio db_tables_lookup %.3f\n", lookupMoreTables / lookupOneTable);
  delete sides[0];
  delete sides[1];
  delete folder;

  std::map<int, double> counts = BenchCountInstructions(argv[0]);
  auto ratio = [&](const char* name, int ours, int peer, const char* peerName) {
    if (!counts.count(ours) || !counts.count(peer) || counts[peer] <= 0) return;
    printf("guest instructions %-12s engine %12.0f   %s %12.0f\n", name, counts[ours], peerName,
           counts[peer]);
    printf("ratio db_%s_insns %.3f\n", name, counts[ours] / counts[peer]);
  };
  ratio("insert100k", kInsertRegion, kInsertRegion + 1, "sqlite3");
  int region = kPhaseRegions, refillRegion = 0;
  for (const Phase& p : phases) {
    ratio(p.name, region, region + 1, "sqlite3");
    if (strcmp(p.name, "refill100k") == 0) refillRegion = region;
    region += 2;
  }
  ratio("refill_load", refillRegion, kInsertRegion, "first load");
  // The engine against itself: 8 tables in the file against 1.
  ratio("tables_lookup", kPhaseRegions, kLookupOneTableRegion, "1 table");
  return 0;
}
