// SQLExecute on a built-in database: the data-changing statements, read
// back through SQLSelect, and the errors that stop a statement before it
// changes anything.
#include "database/classes/BuiltinEngineTables.h"
#include "database/sql/SqlFixture.h"
#include "database/store/DatabaseFile.h"
#include "database/store/StreamIO.h"
#include "database/builtin/BuiltinEngine.h"
#include "database/builtin/Records.h"
#include "database/builtin/Schema.h"

#include <dirent.h>
#include <stdint.h>

#include <algorithm>
#include <fstream>
#include <iterator>

using namespace sqltest;
using Lines = std::vector<std::string>;

namespace {

class SqlExecuteTest : public SqlDatabase {
 protected:
  // The statement's error as "code message" ("0 " for none).
  std::string Execute(const std::string& sql) {
    databaseSQLExecute(db, string(sql.c_str()).Storage());
    return Error();
  }
  void SetUp() override {
    SqlDatabase::SetUp();
    ASSERT_EQ(Execute("create table t (id integer not null, name varchar(20), price double, "
                      "primary key (id));"),
              "0 ");
    for (const char* row : {"(1, 'apple', 1.5)", "(2, 'pear', 2)", "(3, 'fig', 0.25)"})
      ASSERT_EQ(Execute(std::string("insert into t (id, name, price) values ") + row), "0 ");
  }
};

TEST_F(SqlExecuteTest, RowsAreChangedAndDeleted) {
  EXPECT_EQ(Execute("UPDATE t SET price = 3, name = 'big ''pear''' WHERE id = 2"), "0 ");
  EXPECT_EQ(Rows("select id, name, price from t"),
            (Lines{"1|apple|1.5", "2|big 'pear'|3", "3|fig|0.25"}));
  EXPECT_EQ(Execute("update t set price = 9 where name like '%p%' and price < 2"), "0 ");
  EXPECT_EQ(Rows("select id, price from t"), (Lines{"1|9", "2|3", "3|0.25"}));
  EXPECT_EQ(Execute("update t set price = 1"), "0 ");
  EXPECT_EQ(Rows("select sum(price) from t"), Lines{"3"});
  EXPECT_EQ(Execute("delete from t where id >= 2 or name is null"), "0 ");
  EXPECT_EQ(Rows("select id from t"), Lines{"1"});
  EXPECT_EQ(Execute("delete from t;"), "0 ");
  EXPECT_EQ(Rows("select count(*) from t"), Lines{"0"});
}

// Every row takes every assignment, the last of a column winning, from
// the first row to the last (the edits are handed to each row anew).
TEST_F(SqlExecuteTest, EachRowTakesTheLastAssignmentOfAColumn) {
  EXPECT_EQ(Execute("update t set name = 'a', price = 4, name = 'b' where id >= 2"), "0 ");
  EXPECT_EQ(Rows("select id, name, price from t"),
            (Lines{"1|apple|1.5", "2|b|4", "3|b|4"}));
  EXPECT_EQ(Execute("update t set price = 5, name = null, price = 6"), "0 ");
  EXPECT_EQ(Rows("select id, name, price from t"), (Lines{"1|NULL|6", "2|NULL|6", "3|NULL|6"}));
}

TEST_F(SqlExecuteTest, AKeyChangedByUpdateIsMetOnce) {
  EXPECT_EQ(Execute("update t set id = 10 where id = 1"), "0 ");
  EXPECT_EQ(Rows("select id, name from t order by id"),
            (Lines{"2|pear", "3|fig", "10|apple"}));
}

TEST_F(SqlExecuteTest, UnquotedNullIsNoValueQuotedNullIsText) {
  EXPECT_EQ(Execute("insert into t (id, name, price) values (4, NULL, null)"), "0 ");
  EXPECT_EQ(Execute("insert into t (id, name) values (5, 'NULL')"), "0 ");
  EXPECT_EQ(Execute("update t set name = null where id = 1"), "0 ");
  EXPECT_EQ(Rows("select id from t where name is null"), (Lines{"1", "4"}));
  EXPECT_EQ(Rows("select id, name from t where name is not null"),
            (Lines{"2|pear", "3|fig", "5|NULL"}));
  // The engine refuses NULL for a NOT NULL column and keeps the row.
  Execute("update t set id = null where id = 2");
  EXPECT_NE(ErrorCode(), 0);
  EXPECT_EQ(Rows("select id from t where id = 2"), Lines{"2"});
}

TEST_F(SqlExecuteTest, AlterTableAddsAColumn) {
  EXPECT_EQ(Execute("alter table t add column qty integer"), "0 ");
  EXPECT_EQ(Execute("ALTER TABLE t ADD note char(5)"), "0 ");
  EXPECT_EQ(Execute("update t set qty = 7, note = 'n' where id = 3"), "0 ");
  EXPECT_EQ(Rows("select id, qty, note from t where qty is not null"), Lines{"3|7|n"});
}

TEST_F(SqlExecuteTest, CommitAndRollback) {
  EXPECT_EQ(Execute("commit;;"), "0 ");
  EXPECT_EQ(Execute("delete from t"), "0 ");
  EXPECT_EQ(Execute("rollback"), "0 ");
  EXPECT_EQ(Rows("select count(*) from t"), Lines{"3"});
}

// A cursor whose engine cannot change its row hands its edits to the
// database as one UPDATE a table, naming the row by its key.
TEST_F(SqlExecuteTest, CursorEditsWithoutUpdateRowBecomeOneUpdateStatement) {
  RuntimeObject* rs = Select("select id, name, price from t where id = 2");
  ASSERT_NE(rs, nullptr);
  DEZEvaCursorStruct* c = (DEZEvaCursorStruct*)rs;
  CursorCallbackTable withoutUpdateRow = *c->table;
  withoutUpdateRow.UpdateRow = nullptr;
  c->table = &withoutUpdateRow;
  cursorEdit(rs);
  RuntimeObject* name = cursorGetFieldByIndex(rs, 2);
  RuntimeObject* price = cursorGetFieldByIndex(rs, 3);
  databaseCursorFieldSetString(name, string("o'pear").Storage());
  databaseCursorFieldSetString(price, nullptr);
  cursorUpdate(rs);
  RuntimeUnlockObject(name);
  RuntimeUnlockObject(price);
  EXPECT_EQ(Error(), "0 ");
  cursorClose(rs);
  RuntimeUnlockObject(rs);
  EXPECT_EQ(Rows("select id, name, price from t"),
            (Lines{"1|apple|1.5", "2|o'pear|NULL", "3|fig|0.25"}));
}

TEST_F(SqlExecuteTest, ErrorsStopTheStatementBeforeAnyChange) {
  const struct {
    const char* sql;
    const char* error;
  } cases[] = {
      {"DROP TABLE t", "2007 Dropping tables from this database is not currently supported."},
      {"alter table t drop price", "2008 Dropping columns is not supported for this database"},
      {"alter table t rename x", "200 Expected 'ADD'"},
      {"create table e ()", "206 CREATE TABLE requires at least one column defined"},
      {"create table e (a integer, primary key (b))", "201 Invalid column"},
      {"create table e (a integer, primary kee (a))", "200 Expecting 'KEY'"},
      {"create table e (a blob)", "200 Expecting field type"},
      {"create table e (a char(x))", "201 Invalid field constraint"},
      {"create table e (a char(5)", "200 Expecting ',' or ')'"},
      {"create table e (a integer not 5)", "200 Expecting 'NULL'"},
      {"create table e a integer", "200 Expecting '('"},
      {"update t set nosuch = 1, price = 5",
       "208 The column nosuch does not exist in table t"},
      {"update t price = 5", "200 Expecting 'SET'"},
      {"update t set price 5", "200 Expecting '='"},
      {"update t set price = 5 where nosuch = 1", "206 Unknown column: nosuch"},
      {"delete t", "200 Expecting 'FROM'"},
      {"delete from nosuch", "202 Invalid table nosuch"},
      {"insert into t (id, name) values (1)", "208 Mismatched INSERT columns"},
      {"insert t (id) values (1)", "200 Expecting 'INTO'"},
      {"insert into t values (9, 'x', 1)", "200 Expecting '('"},
      {"insert into t (id) (9)", "200 Expecting 'VALUES'"},
      {"insert into t (id, name) values (4, 'kiwi'), (5)", "208 Mismatched INSERT columns"},
      {"insert into t (id, name) values (4, 'kiwi') (5, 'lime')",
       "200 Unexpected '(' at position 45"},
      {"insert into t (id, name) values (4, 'kiwi'),", "200 Expecting '('"},
      {"update t set price = 5 where price = nosuch", "206 Unknown column: nosuch"},
      {"insert into t (id, 5) values (9, 9)", "201 Invalid column name"},
      // Columns are found without regard to case: a name the table (or the
      // list) has already, in any case, would be one column to statements.
      {"create table e (a integer, b integer, A char(5))", "201 Duplicate column A"},
      {"create table e (a integer, primary key (a), a integer)", "201 Duplicate column a"},
      {"alter table t add column PRICE integer", "201 Duplicate column PRICE"},
      {"alter table t add Name varchar(5)", "201 Duplicate column Name"},
      {"alter table t add id integer", "201 Duplicate column id"},
      // The statement is read to its end: what the reader does not
      // understand is an error with its position, not a value of 0, a row
      // left out or a clause dropped.
      {"insert into t (id, name, id) values (4, 'kiwi', 5)", "201 Duplicate column id"},
      {"insert into t (id, NAME, Name) values (4, 'a', 'b')", "201 Duplicate column Name"},
      {"insert into t (id, name) values (?, 'kiwi')", "200 Unexpected '?' at position 34"},
      {"insert into t (id, name) values (:id, 'kiwi')", "200 Unexpected ':id' at position 34"},
      {"insert into t (id, price) values (4, 1.2.3)", "200 Unexpected '1.2.3' at position 38"},
      {"insert into t (id, price) values (4, -)", "200 Unexpected '-' at position 38"},
      {"insert into t (id) values (4) returning id", "200 Unexpected 'returning' at position 31"},
      {"update t set price = 1 where id = 1 limit 1", "200 Unexpected 'limit' at position 37"},
      {"update t set price = price + 1", "200 Unexpected '+' at position 28"},
      {"update t set price = price", "201 Column values are not supported here: price"},
      {"update t set price = ? where id = 1", "200 Unexpected '?' at position 22"},
      {"update t set price = 1 where id = --1", "200 Unexpected '-' at position 35"},
      {"update t set price = 1 id = 2", "200 Unexpected 'id' at position 24"},
      {"update t set name = 'x", "200 Unclosed quote at position 21"},
      {"delete from t where id = :p", "200 Unexpected ':p' at position 26"},
      {"delete from t limit 1", "200 Unexpected 'limit' at position 15"},
      {"delete from t where id = 1 or", "201 Invalid column/table identifier"},
      {"create table e (a integer) without rowid", "200 Unexpected 'without' at position 28"},
      {"create table e (a integer, )", "201 Invalid column name"},
      {"alter table t add column q integer default 0",
       "200 Unexpected 'default' at position 36"},
      {"rollback to savepoint s", "200 Unexpected 'to' at position 10"},
      {"commit work now", "200 Unexpected 'now' at position 13"},
      // Statements this front end does not carry out are not taken as done.
      {"BEGIN", "200 Unsupported statement: BEGIN"},
      {"create index i on t (name)", "200 Unsupported statement: CREATE INDEX"},
      {"select * from t", "200 Unsupported statement: SELECT"},
      {"xyzzy plugh", "200 Unsupported statement: XYZZY"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Execute(c.sql), c.error) << c.sql;
    EXPECT_EQ(Execute(""), "0 ") << "the next statement clears the error";
  }
  EXPECT_EQ(Rows("select id, name, price from t"),
            (Lines{"1|apple|1.5", "2|pear|2", "3|fig|0.25"}));
  EXPECT_EQ(Rows("select count(*) from e"), Lines{"error 202 Invalid table e"});
  EXPECT_EQ(Rows("select count(*) from t where q is null"), Lines{"error 206 Unknown column: q"});
}

// UPDATE and DELETE keep the rows a SELECT with their WHERE clause reads:
// every function and operator, and two columns of the row compared.
TEST_F(SqlExecuteTest, UpdateAndDeleteKeepTheRowsSelectKeeps) {
  EXPECT_EQ(Execute("insert into t (id, name, price) values (4, '  kiwi ', 4), (5, 'lime', 5)"),
            "0 ");
  EXPECT_EQ(Execute("update t set price = 40 where trim(name) = 'kiwi'"), "0 ");
  EXPECT_EQ(Execute("update t set name = 'big' where price = id"), "0 ");
  EXPECT_EQ(Rows("select id, name, price from t where id > 3"), (Lines{"4|  kiwi |40", "5|big|5"}));
  EXPECT_EQ(Execute("delete from t where lower(name) like 'b%' or trim(name) = 'kiwi'"), "0 ");
  EXPECT_EQ(Rows("select id from t"), (Lines{"1", "3"}));
  EXPECT_EQ(Execute("delete from t where id < price"), "0 ");
  EXPECT_EQ(Rows("select id from t"), (Lines{"3"}));
}

// A statement that fails part way, on its second row or later, changes
// nothing, whether a transaction was open before it or not; what the
// transaction changed before it stays, for the Commit or the Rollback that
// follows.
TEST_F(SqlExecuteTest, AStatementThatFailsPartWayChangesNothing) {
  ASSERT_EQ(Execute("create table k (k1 integer, k2 varchar(5), primary key (k1, k2))"), "0 ");
  ASSERT_EQ(Execute("insert into k (k1, k2) values (3, 'c1'), (3, 'c2'), (3, 'c3'), (4, 'd')"),
            "0 ");
  ASSERT_EQ(Execute("create table u (k integer, v varchar(5), primary key (k))"), "0 ");
  ASSERT_EQ(Execute("insert into u (k, v) values (1, 'a'), (2, 'b'), (3, 'c')"), "0 ");
  ASSERT_EQ(Execute("commit"), "0 ");
  const struct {
    const char* sql;
    const char* error;
  } failing[] = {
      {"update k set k2 = 'c5' where k1 = 3", "2005 Update failed: primary key violation"},
      {"update u set k = 10 where k > 1", "2005 Update failed: primary key violation"},
      {"update u set v = 'x', k = 3 where k < 3", "2005 Update failed: primary key violation"},
      {"insert into u (k, v) values (4, 'd'), (5, 'e'), (2, 'b2'), (6, 'f')",
       "2005 Insert failed: primary key violation"},
      {"insert into k (k1, k2) values (5, 'e'), (3, 'c3')",
       "2005 Insert failed: primary key violation"},
  };
  const Lines committedK = {"3|c1", "3|c2", "3|c3", "4|d"}, committedU = {"1|a", "2|b", "3|c"};
  for (const char* end : {"commit", "rollback"}) {
    for (bool earlier : {false, true}) {
      SCOPED_TRACE(std::string(earlier ? "after" : "without") + " an earlier change, then " + end);
      // An earlier statement of the transaction, which the failures keep.
      if (earlier) ASSERT_EQ(Execute("insert into u (k, v) values (9, 'z')"), "0 ");
      Lines u = committedU;
      if (earlier) u.push_back("9|z");
      for (const auto& f : failing) {
        EXPECT_EQ(Execute(f.sql), f.error) << f.sql;
        EXPECT_EQ(Rows("select k1, k2 from k"), committedK) << f.sql;
        EXPECT_EQ(Rows("select k, v from u"), u) << f.sql;
      }
      ASSERT_EQ(Execute(end), "0 ");
      bool kept = earlier && std::string(end) == "commit";
      EXPECT_EQ(Rows("select k, v from u"), kept ? u : committedU);
      if (kept) ASSERT_EQ(Execute("delete from u where k = 9"), "0 ");
      ASSERT_EQ(Execute("commit"), "0 ");
    }
  }
  // The statements that succeed change every row they name.
  EXPECT_EQ(Execute("update u set k = 10 where k > 2"), "0 ");
  EXPECT_EQ(Execute("insert into u (k, v) values (4, 'd'), (5, 'e')"), "0 ");
  EXPECT_EQ(Rows("select k from u"), (Lines{"1", "2", "4", "5", "10"}));
}

// A statement over more rows than the cache holds meets a read that fails
// part way: the rows it deleted or changed before are back, the error is
// the statement's, and the transaction goes on.
TEST_F(SqlExecuteTest, AStatementThatMeetsAFailedReadChangesNothing) {
  ASSERT_EQ(Execute("create table big (id integer, text varchar, primary key (id))"), "0 ");
  std::string values;
  for (int i = 0; i < 400; i++)
    values += std::string(i ? ", (" : "(") + std::to_string(i) + ", '" + std::string(200, 'b') + "')";
  ASSERT_EQ(Execute("insert into big (id, text) values " + values), "0 ");
  ASSERT_EQ(Execute("commit"), "0 ");
  SetBlockCacheLimit(BuiltinEngineOf(Db())->file, 8);
  for (const char* sql : {"delete from big where id <> 3", "update big set text = 'short'"}) {
    SCOPED_TRACE(sql);
    ASSERT_EQ(Execute("update t set price = 7 where id = 1"), "0 ");
    qndb::FaultPlan plan;
    plan.kinds = qndb::kFaultRead;
    plan.failAt = 6;
    qndb::SetFaultPlan(plan);
    std::string error = Execute(sql);
    qndb::ClearFaultPlan();
    EXPECT_EQ(error.substr(0, 5), "2013 ");
    EXPECT_EQ(Rows("select count(*) from big where text <> 'short'"), Lines{"400"});
    EXPECT_EQ(Execute("commit"), "0 ");
    EXPECT_EQ(Rows("select price from t where id = 1"), Lines{"7"});
    ASSERT_EQ(Execute("update t set price = 1.5 where id = 1"), "0 ");
  }
}

namespace {

std::string FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The names in the folder of the path (a journal left there shows).
std::vector<std::string> FolderNames(const std::string& path) {
  std::vector<std::string> names;
  DIR* d = opendir(path.substr(0, path.rfind('/')).c_str());
  while (dirent* e = d ? readdir(d) : nullptr) names.push_back(e->d_name);
  if (d) closedir(d);
  std::sort(names.begin(), names.end());
  return names;
}

// Counts the file operations of the kinds from here on (none fails).
void CountOperations(uint32_t kinds) {
  qndb::FaultPlan plan;
  plan.kinds = kinds;
  plan.failAt = UINT64_MAX;
  qndb::SetFaultPlan(plan);
}

}  // namespace

// An UPDATE whose rows all keep their values (as stored: 2.0 is the 2 a
// double holds, NULL the NULL) changes no block: its commit writes and
// syncs nothing and the file stays as it was, byte for byte, journal-less.
// Rows that do change are written, journaled and synced as ever, the
// unchanged ones among them left alone.
TEST_F(SqlExecuteTest, AnUpdateThatChangesNoValueWritesNothing) {
  ASSERT_EQ(Execute("insert into t (id, name, price) values (4, null, 7)"), "0 ");
  ASSERT_EQ(Execute("create table n (a integer, b varchar(9))"), "0 ");
  ASSERT_EQ(Execute("insert into n (a, b) values (1, 'x'), (2, 'y'), (3, 'x')"), "0 ");
  ASSERT_EQ(Execute("commit"), "0 ");
  const Lines rows{"1|apple|1.5", "2|pear|2", "3|fig|0.25", "4|NULL|7"};
  const Lines keyless{"1|x", "2|y", "3|x"};
  std::string before = FileBytes(path);
  std::vector<std::string> names = FolderNames(path);
  ASSERT_FALSE(before.empty());

  CountOperations(qndb::kFaultWrite | qndb::kFaultSync);
  for (const char* sql : {"update t set name = 'pear', price = 2.0 where id = 2",
                          "update t set price = 1.5 where name = 'apple'",
                          "update t set id = 3, name = 'fig' where id = 3",
                          "update t set name = null, price = 7 where id >= 4",
                          "update n set b = 'x' where b = 'x'",
                          "update n set a = 2, b = 'y' where a = 2"}) {
    // Twice: the second run meets what the first left.
    for (int run = 0; run < 2; run++) EXPECT_EQ(Execute(sql), "0 ") << sql;
  }
  EXPECT_EQ(Execute("commit"), "0 ");
  EXPECT_EQ(qndb::FaultOperations(), 0u);
  qndb::ClearFaultPlan();
  EXPECT_EQ(FileBytes(path) == before, true);
  EXPECT_EQ(FolderNames(path), names);
  EXPECT_EQ(Rows("select id, name, price from t"), rows);
  EXPECT_EQ(Rows("select a, b from n order by a"), keyless);

  // Unchanged and changed rows in one statement: the commit syncs as a
  // commit of an UPDATE that changes every row it reaches.
  CountOperations(qndb::kFaultSync);
  EXPECT_EQ(Execute("update t set price = 0.25 where id >= 2"), "0 ");
  EXPECT_EQ(Execute("update n set b = 'z' where a >= 2"), "0 ");
  EXPECT_EQ(Execute("commit"), "0 ");
  uint64_t mixedSyncs = qndb::FaultOperations();
  CountOperations(qndb::kFaultSync);
  EXPECT_EQ(Execute("update t set price = 5 where id >= 2"), "0 ");
  EXPECT_EQ(Execute("update n set b = 'w' where a >= 2"), "0 ");
  EXPECT_EQ(Execute("commit"), "0 ");
  EXPECT_EQ(qndb::FaultOperations(), mixedSyncs);
  qndb::ClearFaultPlan();
  EXPECT_GT(mixedSyncs, 1u);
  EXPECT_NE(FileBytes(path), before);
  EXPECT_EQ(FolderNames(path), names);
  EXPECT_EQ(Rows("select id, name, price from t"),
            (Lines{"1|apple|1.5", "2|pear|5", "3|fig|5", "4|NULL|5"}));
  EXPECT_EQ(Rows("select a, b from n order by a"), (Lines{"1|x", "2|w", "3|w"}));
}

// A RecordSet over two tables takes an edit of both rows whole: when the
// second table refuses its row, the first keeps its own.
TEST_F(SqlExecuteTest, AnUpdateOfAJoinedRowChangesBothTablesOrNeither) {
  ASSERT_EQ(Execute("create table tag (id integer, label varchar(5), primary key (id))"), "0 ");
  ASSERT_EQ(Execute("insert into tag (id, label) values (1, 'one'), (2, 'two')"), "0 ");
  for (bool refused : {true, false}) {
    RuntimeObject* rows = Select("select t.name, tag.id from t, tag where t.id = tag.id");
    ASSERT_NE(rows, nullptr);
    cursorEdit(rows);
    RuntimeObject* name = cursorGetFieldByIndex(rows, 1);
    RuntimeObject* id = cursorGetFieldByIndex(rows, 2);
    databaseCursorFieldSetString(name, string("renamed").Storage());
    databaseCursorFieldSetString(id, string(refused ? "2" : "5").Storage());
    cursorUpdate(rows);
    RuntimeUnlockObject(name);
    RuntimeUnlockObject(id);
    EXPECT_EQ(Error(), refused ? "2005 Update failed: primary key violation" : "0 ");
    cursorClose(rows);
    RuntimeUnlockObject(rows);
    EXPECT_EQ(Rows("select id, name from t where id = 1"),
              Lines{refused ? "1|apple" : "1|renamed"});
    EXPECT_EQ(Rows("select id from tag"), (refused ? Lines{"1", "2"} : Lines{"2", "5"}));
  }
}

// An INSERT names at most as many columns as a table has; the names are
// checked against the table before the row's length.
TEST_F(SqlExecuteTest, AnInsertNamesAtMostTheColumnsATableHolds) {
  auto insert = [](int names) {
    std::string columns = "id", values = "9";
    for (int i = 1; i < names; i++) {
      columns += ", c" + std::to_string(i);
      values += ", " + std::to_string(i);
    }
    return "insert into t (" + columns + ") values (" + values + ")";
  };
  EXPECT_EQ(Execute(insert(255)), "2003 Unknown column c1");
  EXPECT_EQ(Execute(insert(256)), "201 Too many columns");
  EXPECT_EQ(Execute(insert(20000)), "201 Too many columns");
  EXPECT_EQ(Rows("select count(*) from t"), Lines{"3"});
}

TEST_F(SqlExecuteTest, WhatTheDialectReadsStaysAsItWas) {
  EXPECT_EQ(Execute("insert into t (id, name, price) values (+4, 'x', -.5)"), "0 ");
  EXPECT_EQ(Execute("insert into t (id, name, price) values (5, lime, 5.)"), "0 ");
  EXPECT_EQ(Execute("update t set price = 7 where id = -1 or id = 5;"), "0 ");
  EXPECT_EQ(Execute("commit transaction"), "0 ");
  EXPECT_EQ(Execute("ROLLBACK WORK;"), "0 ");
  EXPECT_EQ(Rows("select id, name, price from t where id >= 4"), (Lines{"4|x|-0.5", "5|lime|7"}));
}

// A file made before such names were refused: a column added under the
// name of one the table has, in another case (a second row of the column
// table). It opens and is read without harm: both names read the one value
// a statement finds by either (and writes by either), a condition on either
// is refused as ambiguous, and no third such name can be added.
TEST_F(SqlExecuteTest, AFileHoldingColumnsOfOneNameStillOpensAndReads) {
  ASSERT_EQ(Execute("create table f2 (k integer, v integer, primary key (k))"), "0 ");
  ASSERT_EQ(Execute("insert into f2 (k, v) values (1, 7)"), "0 ");
  qndbEngine* engine = (qndbEngine*)Db()->engineHandle;
  int32_t id = DatabaseFindIndexByName(engine, string("f2"));
  ASSERT_GE(id, 0);
  using dbtest::Int;
  ASSERT_TRUE(dbtest::AddRow(
      engine->file, "sys$fields", dbtest::Columns({0, 2}),
      dbtest::Row({Int(0, id), Int(1, 2), dbtest::Text(2, "V"), dbtest::Small(3, 1),
                   dbtest::Small(4, QN_DB_TYPE_INTEGER)}),
      true));
  ASSERT_EQ(Execute("commit"), "0 ");
  ASSERT_TRUE(QUILDatabaseConnect(db));

  EXPECT_EQ(Rows("select * from f2"), Lines{"1|7|7"});
  EXPECT_EQ(Rows("select V from f2"), Lines{"7"});
  EXPECT_EQ(Rows("select k from f2 where V = 7"),
            Lines{"error 205 Ambiguous column reference: V"});
  EXPECT_EQ(Execute("insert into f2 (k, V) values (2, 3)"), "0 ");
  EXPECT_EQ(Execute("update f2 set V = 5 where k = 1"), "0 ");
  EXPECT_EQ(Execute("alter table f2 add V integer"), "201 Duplicate column V");
  EXPECT_EQ(Execute("alter table f2 add w integer"), "0 ");
  EXPECT_EQ(Rows("select * from f2"), (Lines{"1|5|5|NULL", "2|3|3|NULL"}));
  RuntimeObject* fields = databaseFieldSchema(db, string("f2").Storage());
  ASSERT_NE(fields, nullptr);
  Lines described;
  for (; !cursorEOFGetter(fields, 0); cursorMoveNext(fields))
    described.push_back(CurrentRow(fields));
  RuntimeUnlockObject(fields);
  EXPECT_EQ(described, (Lines{"k|3|true|false|0", "V|3|false|false|0", "v|3|false|false|0",
                              "w|3|false|false|0"}));
}

}  // namespace
