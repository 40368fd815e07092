// The built-in engine over damaged database files: a small database made
// through the engine (tables of every column type, rows, short and
// chained BLOBs) with a few bytes changed, then opened and used as an
// application would: the schema read, every table walked through a cursor
// with and without conditions, every value read, a row updated and its
// locator texts taken, the schema cursors walked, a row added, and the
// file closed. A damaged file may be refused or give errors, never a
// fault, a walk without end, or a value outside what was read.
#include <stdio.h>
#include <string.h>
#include <unistd.h>

#include <deque>
#include <string>
#include <vector>

#include "../unit/database/StoreSamples.h"
#include "FuzzEngine.h"
#include "database/builtin/Records.h"
#include "database/builtin/Schema.h"
#include "database/builtin/SchemaCursor.h"
#include "database/builtin/TableCursor.h"

namespace {

// The finished sample's bytes, set once by SetUp. Run copies them before changing anything, so the
// damage of one input never reaches the next; Generate needs their size to aim its edits.
std::string gSample;
dbtest::TempFolder* gFolder = nullptr;

// Column definitions that stay alive while a table is made.
struct Definitions {
  // Both lists are deques because push_front leaves references to existing elements valid. In a
  // vector the next pointers would dangle as it grew.
  std::deque<string> names;
  std::deque<ColumnDefinition> list;
  // Goes from the last column to the first, since each node needs the address of the one that
  // follows it. For {line, n}, the node for n is made first with a null next, then line pointing
  // at it, so list.front() is the head to hand to the engine.
  Definitions(std::initializer_list<std::pair<const char*, int>> columns) {
    for (auto it = columns.end(); it != columns.begin();) {
      --it;
      names.push_front(string(it->first));
      list.push_front({list.empty() ? nullptr : &list.front(), names.front().Storage(),
                       it->second, 1});
    }
  }
};

// Links the values back to front as Definitions does. The nodes live only until this returns, and
// the list must not be empty, as its front is taken. A failure is not returned: callers look at
// engine->errorCode.
void Add(qndbEngine* engine, const char* table,
         std::initializer_list<std::pair<const char*, std::string>> values) {
  std::deque<qndbColumnValue> list;
  for (auto it = values.end(); it != values.begin();) {
    --it;
    list.push_front({list.empty() ? nullptr : &list.front(), string(it->first),
                     string(it->second.data(), (int32_t)it->second.size())});
  }
  QndbAddRecord(engine, string(table), &list.front());
}

void SetUp() {
  gFolder = new dbtest::TempFolder("/dev/shm");
  std::string path = gFolder->File("sample.db");
  qndbEngine* engine = CreateSystemTables(string(path.c_str()));
  if (!engine) fuzz::Fail(__FILE__, __LINE__, "no sample database");
  Definitions all{{"id", QN_DB_TYPE_INTEGER}, {"name", QN_DB_TYPE_TEXT},
                  {"small", QN_DB_TYPE_SMALLINT}, {"f", QN_DB_TYPE_FLOAT},
                  {"d", QN_DB_TYPE_DOUBLE},      {"day", QN_DB_TYPE_DATE},
                  {"at", QN_DB_TYPE_TIME},       {"ok", QN_DB_TYPE_BOOLEAN},
                  {"data", QN_DB_TYPE_LONG_BINARY}};
  // Only "things" gets a key; "log" is made without one, so both kinds of table are in the sample.
  const uint8_t key[] = {0};
  QndbCreateTable(engine, string("things"), &all.list.front(), key, 1);
  Definitions log{{"line", QN_DB_TYPE_TEXT}, {"n", QN_DB_TYPE_INTEGER}};
  QndbCreateTable(engine, string("log"), &log.list.front(), nullptr, 0);
  for (int i = 0; i < 24; i++) {
    // Row 5 holds 9000 bytes, more than one 8192-byte block, so its BLOB has to be chained. Rows
    // 0, 4, 8 and so on get a short one such as "blob 4", and the rest an empty value.
    std::string data = i == 5 ? std::string(9000, 'B') : i % 4 ? "" : "blob " + std::to_string(i);
    Add(engine, "things",
        {{"id", std::to_string(i)}, {"name", (i % 2 ? "a" : "b") + std::to_string(i)},
         {"small", std::to_string(-i)}, {"f", "1.5"}, {"d", std::to_string(i) + ".25"},
         {"day", "2020-" + std::to_string(1 + i % 12) + "-3"}, {"at", "10:" + std::to_string(i)},
         {"ok", i % 3 ? "true" : "false"}, {"data", data}});
    Add(engine, "log",
        {{"line", std::string((size_t)(i * 7 % 50), 'l')}, {"n", std::to_string(i)}});
  }
  // The file is read only after a successful close, so gSample is a complete database and not one
  // still being written.
  if (engine->errorCode || !CloseBuiltinEngine(engine))
    fuzz::Fail(__FILE__, __LINE__, "the sample database was not made");
  gSample = dbtest::ReadFileBytes(path);
  unlink(path.c_str());
}

// Walks a cursor to its end, reading every value; answers the rows seen.
int Walk(qndbTableCursor* c, fuzz::Reader& r) {
  int rows = 0;
  while (QndbCursorMoveNext(c)) {
    FUZZ_CHECK(++rows <= 100000, "a table walk without end");
    for (int32_t i = 0; i < QndbCursorColumnCount(c); i++) {
      const void* v;
      uint8_t type;
      int32_t length;
      QndbCursorColumnValue(c, i, &v, &type, &length);
      FUZZ_CHECK(length >= 0 && (length == 0 || v), "a value without its bytes");
      if (length > 0) {
        // The volatile sum makes the compiler keep every read, so a length that reaches past the
        // value's real bytes touches that memory instead of passing unnoticed.
        volatile uint8_t sum = 0;
        for (int32_t b = 0; b < length; b++) sum += ((const uint8_t*)v)[b];
      }
      QndbCursorColumnType(c, i);
    }
    QndbCursorReleaseValue(c);
    // Changes are made on the first row only, after its values are released; the walk then goes on
    // over the changed table, where the row limit still applies.
    if (rows == 1) {
      std::string tableColumn, locator;
      QndbCursorColumnUpdateInfo(c, (int32_t)r.Byte() % 4, &tableColumn, &locator);
      if (r.Byte() % 2) {
        string value(r.Text(20).c_str());
        // Column numbers run from 0 to 9 while "log" has two columns, so edits of columns a table
        // lacks are tried too.
        PendingEdit edit{nullptr, (int32_t)r.Byte() % 10, value.Storage()};
        QndbCursorUpdateRow(c, &edit);
      }
      if (r.Byte() % 4 == 0) QndbCursorDeleteRecord(c);
    }
  }
  return rows;
}

// Takes a null cursor as an empty walk, and closes the one it is given, so callers must not use it
// afterwards.
int WalkSchema(qndbSchemaCursor* c) {
  int rows = 0;
  while (c && QndbSchemaMoveNext(c)) {
    FUZZ_CHECK(++rows <= 100000, "a schema walk without end");
    for (int32_t i = 0; i < QndbSchemaColumnCount(c); i++) {
      const void* v;
      uint8_t type;
      int32_t length;
      QndbSchemaColumnValue(c, i, &v, &type, &length);
      FUZZ_CHECK(length >= 0 && (length == 0 || v), "a schema value without its bytes");
      QndbSchemaReleaseValue(c);
    }
  }
  if (c) QndbSchemaClose(c);
  return rows;
}

void Run(fuzz::Reader& r) {
  std::string bytes = gSample;
  uint32_t edits = 1 + r.Byte() % 6;
  for (uint32_t i = 0; i < edits; ++i) {
    uint32_t at = r.U32() % (uint32_t)bytes.size();
    switch (r.Byte() % 3) {
      case 0: bytes[at] = (char)r.Byte(); break;
      case 1:
        // A field that would cross the end of the file is skipped: with 100 bytes, at = 99 gives
        // 101 and nothing is stored. The new value is then not taken from the input either.
        if (at + 2 <= bytes.size()) qndb::Store16((uint8_t*)&bytes[at], r.U16());
        break;
      default:
        if (at + 4 <= bytes.size()) qndb::Store32((uint8_t*)&bytes[at], r.U32());
        break;
    }
  }
  std::string path = gFolder->File("run.db");
  if (!dbtest::WriteFileBytes(path, bytes)) fuzz::Fail(__FILE__, __LINE__, "cannot write");
  qndbEngine* engine = OpenBuiltinDatabase(string(path.c_str()));
  // A set of bits: 1 the file opened, 2 a plain walk saw a row, 4 a walk with conditions did, 8 no
  // error stood after the last add. Opened, walked plainly and added to gives 11.
  int outcome = 0;
  if (engine) {
    outcome = 1;
    std::vector<string> tables;
    // The names are gathered first, so the loop below does not follow the engine's own list while
    // rows are being changed.
    for (qndbTableInfo* t = engine->tables; t; t = t->next) tables.push_back(t->name);
    // These strings are declared outside the loop because the nodes and conditions hold only their
    // storage pointers, which must stay valid while a cursor uses them.
    string star("*"), name("name"), pattern("a%"), day("day"), date("2020-06-01");
    ColumnNameNode all{nullptr, star.Storage()};
    for (const string& table : tables) {
      qndbTableCursor* c = QndbOpenTableCursor(engine, table, &all, nullptr);
      if (c) outcome |= 2 * (Walk(c, r) > 0);
      QndbCursorClose(c);
      SqlBoundCondition like{nullptr, nullptr, kSqlLike, kSqlUpper, name.Storage(),
                             pattern.Storage()};
      SqlBoundCondition later{nullptr, nullptr, kSqlGreater, 0, day.Storage(), date.Storage()};
      // Asks for name LIKE 'a%' OR day > 2020-06-01. In the undamaged sample row 1 ("a1") meets
      // the first half, row 6 ("b6", July) the second and row 0 neither. "log" has neither column,
      // so the condition also meets a table it does not fit.
      SqlBoundCondition either{&like, &later, kSqlOr, 0, nullptr, nullptr};
      c = QndbOpenTableCursor(engine, table, &all, &either);
      if (c) outcome |= 4 * (Walk(c, r) > 0);
      QndbCursorClose(c);
      WalkSchema(QndbFieldSchema(engine, table));
    }
    WalkSchema(QndbTableSchema(engine));
    Add(engine, "things", {{"id", "1000"}, {"name", "new"}, {"data", std::string(5000, 'n')}});
    outcome |= 8 * (engine->errorCode == 0);
    CloseBuiltinEngine(engine);
  }
  fuzz::Feature(1, (uint32_t)outcome);
  unlink(path.c_str());
  // Each run uses the same path, so a journal left behind would lie beside the next input's file.
  unlink((path + "-journal").c_str());
}

void Generate(fuzz::Random& random, fuzz::Writer& w) {
  uint32_t edits = random.Below(6);
  // Run adds one to this byte, so the loop goes up to and including edits: a 3 here stands for
  // four edits.
  w.Byte((uint8_t)edits);
  // Blocks of 8192 bytes follow a 64-byte file head, so block 2 starts at 64 + 16384 = 16448. The
  // sample must hold at least one whole block.
  uint32_t blocks = (uint32_t)((gSample.size() - 64) / 8192);
  for (uint32_t i = 0; i <= edits; ++i) {
    // Block and record heads, and the rows after them, are worth most.
    uint32_t block = 64 + random.Below(blocks) * 8192;
    uint32_t choices[] = {random.Below(24), block + random.Below(18),
                          block + 18 + random.Below(400), random.Below((uint32_t)gSample.size())};
    w.U32(choices[random.Below(4)]);
    w.Byte((uint8_t)random.Below(3));
    w.U32(random.OneIn(2) ? random.Below(300) : random.Next());
  }
  // Spare bytes for the choices Walk makes on first rows.
  for (int i = 0; i < 16; ++i) w.Byte((uint8_t)random.Next());
}

}  // namespace

int main(int argc, char** argv) {
  // Must come before the seeds are made, since Generate works from the size of gSample.
  SetUp();
  fuzz::Harness h;
  h.name = "fuzz_dbengine";
  h.generate = Generate;
  h.run = Run;
  // A fixed start value gives the same six seeds each time.
  fuzz::Random random(73);
  for (int i = 0; i < 6; ++i) {
    fuzz::Writer w;
    Generate(random, w);
    h.seeds.push_back(w.Bytes());
  }
  // Lengths are given because a zero byte would otherwise end the text early.
  h.dictionary = {std::string("\x00\x05", 2), std::string("\x03\x00\x00\x00", 4),
                  std::string("\x0F\xA0", 2), std::string("\xFF\xFF\xFF\xFF", 4)};
  return fuzz::Main(argc, argv, h);
}
