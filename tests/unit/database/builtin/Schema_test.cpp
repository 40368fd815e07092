// The schema of a built-in database: creating tables and columns, the
// descriptions read back from the system tables, and the refusals that
// leave the file as it was.
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <map>

#include "database/StoreSamples.h"
#include "database/builtin/Records.h"
#include "database/builtin/Schema.h"
#include "database/store/StreamIO.h"
#include "support/memory/PurgeableObject.h"

using namespace dbtest;

namespace {

// Tests change the schema through the engine and then compare two views of it: the descriptions
// the engine keeps in memory (Info, Describe) and what really lies in the file (Trees, FieldRows).
// Reopen forces the first to be rebuilt from the second.
class SchemaTest : public ::testing::Test {
 protected:
  void SetUp() override {
    path = folder.File("schema.db");
    engine = CreateSystemTables(string(path.c_str()));
    ASSERT_NE(engine, nullptr);
  }
  void TearDown() override {
    if (engine) EXPECT_TRUE(CloseBuiltinEngine(engine));
  }
  // Closing keeps changes that were not committed: several tests reopen without a QndbCommit and
  // still expect their tables.
  void Reopen() {
    ASSERT_TRUE(CloseBuiltinEngine(engine));
    engine = OpenBuiltinDatabase(string(path.c_str()));
    ASSERT_NE(engine, nullptr);
  }
  // A definition list of (name, type, allow null).
  ColumnDefinition* Columns(std::initializer_list<std::tuple<const char*, int, bool>> list) {
    ColumnDefinition* head = nullptr;
    // The list keeps the order given, and with it the column indexes. The deques hold the names
    // and definitions in place for as long as the fixture lives, so several lists can exist at
    // once.
    ColumnDefinition** tail = &head;
    for (const auto& c : list) {
      names.push_back(string(std::get<0>(c)));
      definitions.push_back({nullptr, names.back().Storage(), std::get<1>(c),
                             (uint8_t)(std::get<2>(c) ? 1 : 0)});
      *tail = &definitions.back();
      tail = &definitions.back().next;
    }
    return head;
  }
  ColumnDefinition* ManyColumns(int n) {
    ColumnDefinition* head = nullptr;
    // Counts down and puts each column in front of the last, so the list reads c1, c2 and so on up
    // to cn.
    for (int i = n; i > 0; i--) {
      names.push_back(string(("c" + std::to_string(i)).c_str()));
      definitions.push_back({head, names.back().Storage(), QN_DB_TYPE_SMALLINT, 1});
      head = &definitions.back();
    }
    return head;
  }
  // Gives null for an unknown table. The description is released before it is returned and belongs
  // to the engine, so ask again after a change to the schema, a rollback or a reopen instead of
  // keeping the pointer.
  qndbTableInfo* Info(const char* table) {
    int32_t id = DatabaseFindIndexByName(engine, string(table));
    if (id < 0) return nullptr;
    qndbTableInfo* info = FindTableInfoById(engine, id);
    ReleaseTableInfo(info);
    return info;
  }
  // "name:index:type:allowNull" for each column in list order.
  std::vector<std::string> Describe(const char* table) {
    // An unknown table and one without columns both give an empty result.
    std::vector<std::string> out;
    qndbTableInfo* info = Info(table);
    if (!info) return out;
    for (qndbColumnInfo* c = info->columns; c; c = c->next)
      out.push_back(std::string(c->name.CString()) + ":" + std::to_string(c->index) + ":" +
                    std::to_string(c->type) + ":" + (c->allowNull ? "null" : "notnull"));
    return out;
  }
  // Counts every tree in the file, those of the system tables included, so tests compare it with
  // an earlier count.
  std::vector<std::string> Trees() {
    std::vector<std::string> names;
    EXPECT_TRUE(TableNames(engine->file, &names));
    return names;
  }
  // One row for each column of every table, so a column left behind by a refused statement shows
  // here even if no table lists it.
  size_t FieldRows() {
    std::vector<std::string> rows;
    EXPECT_TRUE(ReadRows(engine->file, "sys$fields", dbtest::Columns({0, 2}), &rows));
    return rows.size();
  }

  TempFolder folder;
  std::string path;
  qndbEngine* engine = nullptr;
  std::deque<string> names;
  std::deque<ColumnDefinition> definitions;
};

TEST_F(SchemaTest, ColumnsComeByNameWithTheirIndexesAndKeyPositions) {
  // The key names a column by its index, which is its position in the definition, not its place in
  // name order.
  const uint8_t key[] = {1};  // column a
  QndbCreateTable(engine,
                  string("people"),
                  Columns({{"b", QN_DB_TYPE_TEXT, true}, {"a", QN_DB_TYPE_INTEGER, false}}), key,
                  1);
  ASSERT_EQ(engine->errorCode, 0) << engine->errorMessage.CString();
  std::vector<std::string> expected{"a:1:3:notnull", "b:0:5:null"};
  EXPECT_EQ(Describe("people"), expected);
  ASSERT_EQ(Info("people")->keyCount, 1u);
  // The value 1 is the index of "a", although "a" is the first in the list of columns.
  EXPECT_EQ(Info("people")->keyColumn[0], 1);
  // The table's tree is named by its id.
  EXPECT_EQ(Trees().size(), 4u);

  Reopen();
  EXPECT_EQ(Describe("people"), expected);
  // The name is found without regard to case in the reopened file too.
  EXPECT_EQ(Info("PEOPLE")->keyCount, 1u);
  EXPECT_EQ(DatabaseFindIndexByName(engine, string("other")), -1);
}

TEST_F(SchemaTest, AddedColumnTakesTheNextIndexAndNeverJoinsTheKey) {
  const uint8_t key[] = {0};
  QndbCreateTable(engine, string("t"),
                  Columns({{"x", QN_DB_TYPE_INTEGER, true},
                           {"y", QN_DB_TYPE_DOUBLE, true},
                           {"z", QN_DB_TYPE_DATE, true}}),
                  key, 1);
  ASSERT_EQ(engine->errorCode, 0);
  // x, y and z have the indexes 0, 1 and 2, so w gets 3, even though it comes first by name. The
  // indexes of the others must not shift, because stored rows refer to columns by index.
  QndbAddColumn(engine, string("t"), Columns({{"w", QN_DB_TYPE_BOOLEAN, false}}));
  ASSERT_EQ(engine->errorCode, 0) << engine->errorMessage.CString();
  EXPECT_EQ(Describe("t"),
            (std::vector<std::string>{"w:3:12:notnull", "x:0:3:null", "y:1:7:null", "z:2:8:null"}));
  EXPECT_EQ(Info("t")->keyCount, 1u);

  QndbAddColumn(engine, string("nothere"), Columns({{"v", QN_DB_TYPE_TEXT, true}}));
  EXPECT_EQ(engine->errorCode, 2003);
  EXPECT_STREQ(engine->errorMessage.CString(),
               "Unable to add column v because table 'nothere' doesn't exist");
  // 10 is a type number the engine does not store. The table exists here, so the type is what gets
  // refused.
  QndbAddColumn(engine, string("t"), Columns({{"v", 10, true}}));
  EXPECT_EQ(engine->errorCode, 2002);
  EXPECT_STREQ(engine->errorMessage.CString(),
               "Unable to add v because an unsupported  type was used");
  EXPECT_EQ(Describe("t").size(), 4u);

  // A name the table has, in any case: the column table tells the two
  // apart by their bytes, statements would not.
  size_t fields = FieldRows();
  // "X" and "Z" differ only in case from existing columns, while "w" is exactly the column added
  // above.
  for (const char* name : {"X", "w", "Z"}) {
    QndbAddColumn(engine, string("t"), Columns({{name, QN_DB_TYPE_INTEGER, true}}));
    EXPECT_EQ(engine->errorCode, 201) << name;
    EXPECT_EQ(std::string(engine->errorMessage.CString()), std::string("Duplicate column ") + name);
  }
  EXPECT_EQ(FieldRows(), fields);
  Reopen();
  EXPECT_EQ(Describe("t"),
            (std::vector<std::string>{"w:3:12:notnull", "x:0:3:null", "y:1:7:null", "z:2:8:null"}));
}

TEST_F(SchemaTest, RefusedTablesLeaveNothingBehind) {
  QndbCreateTable(engine, string("t"), Columns({{"x", QN_DB_TYPE_INTEGER, true}}), nullptr, 0);
  ASSERT_EQ(engine->errorCode, 0);
  // Taken after "t" was made. Each refusal below must bring both counts back to these.
  size_t trees = Trees().size(), fields = FieldRows();
  struct Case {
    const char* table;
    ColumnDefinition* columns;
    int32_t code;
    const char* message;
  } cases[] = {
      {"T", Columns({{"y", QN_DB_TYPE_TEXT, true}}), 2000,
       "Unable to create T because it already exists"},
      {"u", Columns({{"y", QN_DB_TYPE_TEXT, true}, {"stamp", 10, true}}), 2002,
       "Unable to create u because an unsupported column type was used"},
      // Names are found without regard to case: two that differ in it
      // alone would be one column.
      {"v", Columns({{"y", QN_DB_TYPE_TEXT, true}, {"Y", QN_DB_TYPE_INTEGER, true}}), 201,
       "Duplicate column Y"},
      // Nameless columns and tables could never be found again; a row
      // names its columns in one byte.
      {"w", Columns({{"y", QN_DB_TYPE_TEXT, true}, {"", QN_DB_TYPE_INTEGER, true}}), 2001,
       "Unable to create w due to an internal error"},
      {"", Columns({{"y", QN_DB_TYPE_TEXT, true}}), 2001,
       "Unable to create  due to an internal error"},
      {"wide", ManyColumns(256), 2001,
       "Unable to create wide because a table has at most 255 columns"},
  };
  // Some cases have a valid column ahead of the bad one, as "u" does with "y" before "stamp", so a
  // row already written for the first column would be noticed.
  for (const Case& c : cases) {
    QndbCreateTable(engine, string(c.table), c.columns, nullptr, 0);
    EXPECT_EQ(engine->errorCode, c.code) << c.table;
    EXPECT_STREQ(engine->errorMessage.CString(), c.message);
    EXPECT_EQ(Trees().size(), trees) << c.table;
    EXPECT_EQ(FieldRows(), fields) << c.table;
    // The case with code 2000 is left out because "T" finds the existing table "t".
    if (c.code != 2000) EXPECT_EQ(Info(c.table), nullptr) << c.table;
  }
  // 255 columns is the limit itself and must work, giving the indexes 0 to 254. One more is then
  // refused when added later, just as 256 at once were above.
  QndbCreateTable(engine, string("widest"), ManyColumns(255), nullptr, 0);
  EXPECT_EQ(engine->errorCode, 0);
  QndbAddColumn(engine, string("widest"), Columns({{"more", QN_DB_TYPE_TEXT, true}}));
  EXPECT_EQ(engine->errorCode, 2001);
  EXPECT_STREQ(engine->errorMessage.CString(),
               "Unable to add more because a table has at most 255 columns");
  QndbAddColumn(engine, string("t"), Columns({{"", QN_DB_TYPE_TEXT, true}}));
  EXPECT_EQ(engine->errorCode, 2001);
  EXPECT_STREQ(engine->errorMessage.CString(), "Unable to add  due to an internal error");
  EXPECT_EQ(Describe("t").size(), 1u);
}

// A rollback takes away what its transaction did to the schema, a commit
// that fails too (it is rolled back): the descriptions follow the file, so
// the table is unknown again rather than known without its rows.
TEST_F(SchemaTest, TablesOfATransactionThatDidNotCommitAreGone) {
  // Committed first, so that "t" outlives both rounds and only its added column "y" is lost.
  QndbCreateTable(engine, string("t"), Columns({{"x", QN_DB_TYPE_INTEGER, true}}), nullptr, 0);
  QndbCommit(engine);
  ASSERT_EQ(engine->errorCode, 0);
  string x("x"), one("1");
  qndbColumnValue value{nullptr, x, one};
  // Both rounds make the same changes under the same names, so the second can only work if the
  // first really took everything away.
  for (bool failedCommit : {false, true}) {
    SCOPED_TRACE(failedCommit ? "a commit that failed" : "a rollback");
    QndbCreateTable(engine, string("gone"), Columns({{"x", QN_DB_TYPE_INTEGER, true}}), nullptr, 0);
    QndbAddColumn(engine, string("t"), Columns({{"y", QN_DB_TYPE_TEXT, true}}));
    // A row in the new table makes sure that the rollback covers data as well as schema.
    QndbAddRecord(engine, string("gone"), &value);
    ASSERT_EQ(engine->errorCode, 0) << engine->errorMessage.CString();
    ASSERT_EQ(Describe("t").size(), 2u);
    if (failedCommit) {
      // The plan is set only now, so that it counts the writes of the commit alone. The second one
      // fails, when one has already gone out.
      qndb::FaultPlan plan;
      plan.kinds = qndb::kFaultWrite;
      plan.failAt = 2;
      qndb::SetFaultPlan(plan);
      QndbCommit(engine);
      // Cleared before the checks, which use the file again.
      qndb::ClearFaultPlan();
      EXPECT_EQ(engine->errorCode, kStoreWriteFailed);
      EXPECT_NE(std::string(engine->errorMessage.CString()).find("rolled back"), std::string::npos);
    } else {
      QndbRollback(engine);
      EXPECT_EQ(engine->errorCode, 0);
    }
    EXPECT_EQ(Info("gone"), nullptr);
    EXPECT_EQ(Describe("t"), std::vector<std::string>{"x:0:3:null"});
    // The engine must not still know the table from memory: the row is refused because of the
    // unknown name.
    QndbAddRecord(engine, string("gone"), &value);
    EXPECT_EQ(engine->errorCode, 2003);
    EXPECT_STREQ(engine->errorMessage.CString(), "Unknown table gone");
  }
  // The name is free again, so creating the table succeeds.
  QndbCreateTable(engine, string("gone"), Columns({{"x", QN_DB_TYPE_INTEGER, true}}), nullptr, 0);
  EXPECT_EQ(engine->errorCode, 0) << engine->errorMessage.CString();
}

// A table that fails half way to be made (a read of the file fails once
// its tree is made) leaves nothing of itself, and the transaction's
// earlier changes stay, to be committed.
TEST_F(SchemaTest, ATableThatFailsHalfWayLeavesTheTransactionAsItWas) {
  QndbCreateTable(engine, string("t"), Columns({{"x", QN_DB_TYPE_INTEGER, true}}), nullptr, 0);
  QndbCommit(engine);
  string x("x"), one("1");
  qndbColumnValue value{nullptr, x, one};
  // This row is not committed. It stands for the transaction's earlier work, which each failed
  // attempt below must leave alone.
  QndbAddRecord(engine, string("t"), &value);
  ASSERT_EQ(engine->errorCode, 0);
  // Each round lets a later read fail, so the statement breaks off at a different place every
  // time.
  for (uint64_t failAt = 1; failAt < 40; failAt++) {
    SCOPED_TRACE("read " + std::to_string(failAt) + " fails");
    // The blocks out of the cache, so that making the table reads them.
    SetBlockCacheLimit(engine->file, 8);
    // Purging is repeated until it reports that nothing more was freed.
    while (PurgeMemory()) {
    }
    qndb::FaultPlan plan;
    plan.kinds = qndb::kFaultRead;
    plan.failAt = failAt;
    qndb::SetFaultPlan(plan);
    QndbCreateTable(engine, string("half"),
                    Columns({{"a", QN_DB_TYPE_INTEGER, true}, {"b", QN_DB_TYPE_TEXT, true}}),
                    nullptr, 0);
    // Asked before the plan is cleared. If no fault fired, the statement needed fewer reads than
    // failAt and went through, so every place where it could fail has been tried and the loop
    // ends.
    bool fired = qndb::FaultsInjected() > 0;
    qndb::ClearFaultPlan();
    if (!fired) {
      EXPECT_EQ(engine->errorCode, 0);
      break;
    }
    EXPECT_NE(engine->errorCode, 0);
    EXPECT_EQ(Info("half"), nullptr);
    std::vector<std::string> rows;
    ASSERT_TRUE(ReadRows(engine->file, "sys$fields", dbtest::Columns({0, 2}), &rows));
    // The one row left is column "x" of table "t"; neither column of "half" may stay.
    EXPECT_EQ(rows.size(), 1u);
  }
  // Also proves that the loop ended through its break: if all 39 rounds had failed, the table
  // would not exist.
  ASSERT_NE(Info("half"), nullptr);
  QndbCommit(engine);
  ASSERT_EQ(engine->errorCode, 0);
  Reopen();
  EXPECT_NE(Info("half"), nullptr);
  std::vector<std::string> rows;
  std::string tree = std::to_string(Info("t")->id);
  ASSERT_TRUE(ReadRows(engine->file, tree.c_str(), "", &rows));
  // The row added before the failed attempts was kept through all of them and then committed.
  EXPECT_EQ(rows.size(), 1u);
}

// The descriptions in memory are a kept copy of the system tables: after
// every kind of change and of going back (a table made, a column added, a
// statement undone half way, a rollback, a commit that failed, a rollback
// of rows alone, a commit, the file opened again), they are what a fresh
// read of the system tables gives.
TEST_F(SchemaTest, TheKeptDescriptionsAreWhatAFreshReadOfTheFileGives) {
  // Turns a list of descriptions into one text to compare. Tables are sorted by id and columns by
  // index, so the order of the linked lists makes no difference, while a changed name, type, null
  // flag, key or entry of columnType does.
  auto digest = [](const qndbTableInfo* list) {
    std::map<int32_t, std::string> tables;
    for (const qndbTableInfo* t = list; t; t = t->next) {
      std::map<int32_t, std::string> columns;
      for (const qndbColumnInfo* c = t->columns; c; c = c->next)
        columns[c->index] = std::string(c->name.CString()) + ":" + std::to_string(c->type) +
                            (c->allowNull ? "" : ":notnull");
      std::string d = std::string(t->name.CString()) + " keys";
      for (uint32_t k = 0; k < t->keyCount; k++) d += " " + std::to_string(t->keyColumn[k]);
      for (const auto& c : columns) d += "; " + std::to_string(c.first) + " " + c.second;
      for (int i = 0; i < 256; i++)
        if (t->columnType[i]) d += " t" + std::to_string(i) + "=" + std::to_string(t->columnType[i]);
      tables[t->id] = d;
    }
    std::string all;
    for (const auto& t : tables) all += std::to_string(t.first) + " " + t.second + "\n";
    return all;
  };
  // Reads the system tables into a second engine object that borrows the file of the first. The
  // file must not be closed through it, and the descriptions it loaded are freed by hand once they
  // are turned into text.
  auto fresh = [&]() {
    qndbEngine read;
    read.file = engine->file;
    EXPECT_TRUE(LoadAllTables(&read));
    std::string d = digest(read.tables);
    while (qndbTableInfo* t = read.tables) {
      read.tables = t->next;
      while (qndbColumnInfo* c = t->columns) {
        t->columns = c->next;
        delete c;
      }
      delete t;
    }
    return d;
  };
  string x("x"), one("1");
  qndbColumnValue value{nullptr, x, one};
  auto create = [&](const char* name) {
    QndbCreateTable(engine, string(name),
                    Columns({{"x", QN_DB_TYPE_INTEGER, false}, {"y", QN_DB_TYPE_TEXT, true}}),
                    (const uint8_t*)"\0", 1);
  };
  auto add = [&](const char* table, const char* column) {
    QndbAddColumn(engine, string(table), Columns({{column, QN_DB_TYPE_DOUBLE, true}}));
  };
  auto failing = [&](uint32_t kinds, uint64_t at, std::function<void()> step) {
    // Captures by copy, because the function returned here outlives the parameters it uses.
    return [=]() {
      qndb::FaultPlan plan;
      plan.kinds = kinds;
      plan.failAt = at;
      qndb::SetFaultPlan(plan);
      step();
      qndb::ClearFaultPlan();
    };
  };
  struct Step {
    const char* what;
    // The steps run in this order on one file, and each relies on what the earlier ones left: the
    // rollback takes away column "a" and table "u", and the failed commit needs the "v" committed
    // before it.
    std::function<void()> run;
  } steps[] = {
      {"a table made and committed", [&] { create("t"); QndbCommit(engine); }},
      {"a column added, a table made", [&] { add("t", "a"); create("u"); }},
      {"rolled back", [&] { QndbRollback(engine); }},
      {"a table made, a column added, committed",
       [&] { create("v"); add("t", "b"); QndbCommit(engine); }},
      {"a table made in a statement undone half way",
       [&] {
         // Empties the block cache first; with the blocks still in memory there might be too few
         // reads for the sixth to fail.
         SetBlockCacheLimit(engine->file, 8);
         while (PurgeMemory()) {
         }
         failing(qndb::kFaultRead, 6, [&] { create("half"); })();
       }},
      {"a column added, a commit that failed",
       [&] {
         add("v", "c");
         // "c" is added before the fault is set, so the failure hits the commit and not the
         // statement.
         failing(qndb::kFaultWrite, 2, [&] { QndbCommit(engine); })();
       }},
      {"rows alone rolled back",
       [&] { QndbAddRecord(engine, string("t"), &value); QndbRollback(engine); }},
      {"a column added and committed", [&] { add("v", "d"); QndbCommit(engine); }},
      {"opened again", [&] { Reopen(); }},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.run();
    // Compared after every step, so a description that goes stale is reported at the step that
    // caused it and cannot be hidden by a later reload.
    EXPECT_EQ(digest(engine->tables), fresh());
  }
  // Every kind of step met what it tests.
  EXPECT_NE(Info("t"), nullptr);
  // "u" went with the rollback and "half" with its failed statement.
  EXPECT_EQ(Info("u"), nullptr);
  EXPECT_EQ(Info("half"), nullptr);
  // "t" has x, y and the committed b, without the a that was rolled back.
  EXPECT_EQ(Describe("t").size(), 3u);
  // "v" has x, y and d; c was lost with the failed commit.
  EXPECT_EQ(Describe("v").size(), 3u);
}

}  // namespace
