// SELECT through Database.SQLSelect on a built-in database: joins, the
// whole WHERE clause over joined rows, aggregates and groups, the names
// and the errors.
#include <algorithm>

#include "database/sql/SqlFixture.h"
#include "database/sql/SqlSelect.h"

using namespace sqltest;
using Lines = std::vector<std::string>;

namespace {

class SqlSelectTest : public SqlDatabase {
 protected:
  void SetUp() override {
    SqlDatabase::SetUp();
    Table("a", {{"id", 3}, {"x", 3}, {"name", 5}},
          {{"1", "10", "ann"}, {"2", "20", "bob"}, {"3", nullptr, "cy"}});
    Table("b", {{"aid", 3}, {"y", 7}, {"tag", 5}},
          {{"1", "1.5", "p"}, {"1", "2.5", "q"}, {"3", "4", "r"}, {"9", "8", "s"}});
  }
};

TEST_F(SqlSelectTest, CrossJoinHasTheFirstTableOutermost) {
  Lines rows = Rows("select a.id, b.tag from a, b");
  ASSERT_EQ(rows.size(), 12u);
  EXPECT_EQ(rows[0], "1|p");
  EXPECT_EQ(rows[3], "1|s");
  EXPECT_EQ(rows[4], "2|p");
  EXPECT_EQ(rows[11], "3|s");
}

TEST_F(SqlSelectTest, EquiJoinWithEitherSideFirst) {
  Lines expected = {"1|ann|p", "1|ann|q", "3|cy|r"};
  EXPECT_EQ(Rows("select a.id, name, tag from a, b where a.id = b.aid"), expected);
  EXPECT_EQ(Rows("select a.id, name, tag from a, b where b.aid = a.id"), expected);
  EXPECT_EQ(Rows("select a.id, name, tag from a x, b where aid = id"),
            Lines{"error 206 Unknown column: a.id"});
  EXPECT_EQ(Rows("select x.id, name, tag from a x, b where aid = id"), expected);
  EXPECT_EQ(Rows("select a.id, b.y from a, b where a.id < b.aid"),
            (Lines{"1|4", "1|8", "2|4", "2|8", "3|8"}));
}

TEST_F(SqlSelectTest, TheWholeConditionDecidesOnEachJoinedRow) {
  // Neither table's filter can hold an OR across both tables.
  EXPECT_EQ(Rows("select a.id, b.tag from a, b where a.id = 2 or b.tag = 's'"),
            (Lines{"1|s", "2|p", "2|q", "2|r", "2|s", "3|s"}));
  // Two columns of one table.
  EXPECT_EQ(Rows("select aid, y from b where aid > y"), (Lines{"9|8"}));
  EXPECT_EQ(Rows("select aid from b where aid < y and y < 3"), (Lines{"1", "1"}));
  // NULL joins nothing.
  EXPECT_EQ(Rows("select a.id from a, a z where a.x = z.x and z.id = 3"), Lines{});
}

TEST_F(SqlSelectTest, LikeAndNullTestsKeepTheirMeaning) {
  EXPECT_EQ(Rows("select id from a where name like 'b%' or x is null"), (Lines{"2", "3"}));
  EXPECT_EQ(Rows("select id from a where name not like '%n%'"), (Lines{"2", "3"}));
  EXPECT_EQ(Rows("select id from a where x is not null and upper(name) = 'ANN'"), Lines{"1"});
}

TEST_F(SqlSelectTest, Aggregates) {
  EXPECT_EQ(Rows("select count(*), min(x), max(x), sum(x), avg(x) from a"),
            Lines{"3|10|20|30|15"});
  EXPECT_EQ(Rows("select aid, count(*), sum(y), avg(y) from b group by aid"),
            (Lines{"1|2|4|2", "3|1|4|4", "9|1|8|8"}));
  Table("empty", {{"n", 3}});
  EXPECT_EQ(Rows("select count(*), sum(n), min(n), avg(n) from empty"),
            Lines{"0|NULL|NULL|NULL"});
  EXPECT_EQ(Rows("select n, count(*) from empty group by n"), Lines{});
  // Text is no number: nothing to take.
  EXPECT_EQ(Rows("select min(name), count(*) from a"), Lines{"NULL|3"});
  // With an aggregate, the first ORDER BY key groups.
  EXPECT_EQ(Rows("select count(*) from b order by aid desc"), (Lines{"1", "1", "2"}));
}

TEST_F(SqlSelectTest, OrderBy) {
  EXPECT_EQ(Rows("select name, x from a order by x desc"), (Lines{"bob|20", "ann|10", "cy|NULL"}));
  EXPECT_EQ(Rows("select tag from b order by 1 desc"), (Lines{"s", "r", "q", "p"}));
  EXPECT_EQ(Rows("select tag from b order by aid, y desc"), (Lines{"q", "p", "r", "s"}));
}

TEST_F(SqlSelectTest, ColumnNamesAndStarOrder) {
  RuntimeObject* rs = Select("select a.id, tag, count(*) from a, b");
  ASSERT_NE(rs, nullptr);
  EXPECT_EQ(Names(rs), (Lines{"a.id", "tag", "count(*)"}));
  RuntimeUnlockObject(rs);
  rs = Select("select * from b, a");
  ASSERT_NE(rs, nullptr);
  // Each table's columns in the engine's schema order (by name), the
  // tables in FROM order.
  EXPECT_EQ(Names(rs), (Lines{"aid", "tag", "y", "id", "name", "x"}));
  EXPECT_EQ(RecordSetRecordCount(rs), -1);
  RuntimeUnlockObject(rs);
  rs = Select("select a.* from a");
  ASSERT_NE(rs, nullptr);
  EXPECT_EQ(Names(rs), (Lines{"a.id", "a.name", "a.x"}));
  RuntimeUnlockObject(rs);
}

TEST_F(SqlSelectTest, ScrollingLandsOnTheRightRows) {
  const char* statements[] = {"select a.id, b.tag from a, b where a.id = b.aid",
                              "select aid, count(*) from b group by aid",
                              "select tag from b order by y desc", "select name from a"};
  for (const char* sql : statements) {
    SCOPED_TRACE(sql);
    Lines all = Rows(sql);
    ASSERT_GE(all.size(), 3u);
    RuntimeObject* rs = Select(sql);
    ASSERT_NE(rs, nullptr);
    CursorMoveLast(rs);
    EXPECT_EQ(CurrentRow(rs), all.back());
    CursorMovePrev(rs);
    EXPECT_EQ(CurrentRow(rs), all[all.size() - 2]);
    CursorMoveFirst(rs);
    EXPECT_EQ(CurrentRow(rs), all[0]);
    cursorMoveNext(rs);
    cursorMoveNext(rs);
    EXPECT_EQ(CurrentRow(rs), all[2]);
    CursorMovePrev(rs);
    EXPECT_EQ(CurrentRow(rs), all[1]);
    RuntimeUnlockObject(rs);
  }
}

TEST_F(SqlSelectTest, ErrorsHaveTheirCodesAndTexts) {
  struct Case {
    const char* sql;
    const char* error;
  } cases[] = {
      {"select id from a limit 5", "200 Expecting ','"},
      {"select id name from a", "200 Expecting ','"},
      {"update a set x = 1", "200 Expected 'SELECT'"},
      {"select id from a 5", "201 Invalid table name"},
      {"select avg(*) from a", "201 Invalid column/table name"},
      {"select count(id) from a", "201 Only COUNT(*) supported"},
      {"select first(id) from a", "201 Unsupported SELECT function"},
      {"select id from a group by id, x", "201 Only single GROUP BY columns currently supported"},
      {"select id from a order by id group by id",
       "201 ORDER BY can't be used in conjunction with GROUP BY"},
      {"select id from a group by id order by id",
       "201 ORDER BY can't be used in conjunction with GROUP BY"},
      {"select id from a order id", "200 Expecting 'BY'"},
      {"select id from a order by 0", "201 Invalid column index"},
      {"select id from a order by 2", "201 Invalid column index"},
      {"select id from a order by 99999999999", "201 Invalid column index"},
      {"select id from nosuch", "202 Invalid table nosuch"},
      {"select id from a, a z", "205 Ambiguous column reference: id"},
      {"select nosuch from a", "206 Unknown column: nosuch"},
      {"select z.id from a", "206 Unknown column: z.id"},
      {"select id from a where nosuch = 1", "206 Unknown column: nosuch"},
      {"select id from a where id = nosuch", "206 Unknown column: nosuch"},
      {"select a.id from a, a z where a.id = id", "205 Ambiguous column reference: id"},
      {"select id from a where x is nothing", "201 Invalid operator nothing"},
      {"select id from a where name like abc", "201 Quotes expected after LIKE operation"},
      {"select id from a where id =", "200 Unexpected end of statement at position 28"},
  };
  for (const Case& c : cases) EXPECT_EQ(Rows(c.sql), Lines{std::string("error ") + c.error}) << c.sql;
}

TEST_F(SqlSelectTest, TooManyKeysOrColumnsAreRefused) {
  std::string keys = "select id from a order by id";
  for (int i = 0; i < 32; i++) keys += ", x";
  EXPECT_EQ(Rows(keys), Lines{"error 201 Too many ORDER BY columns"});
  std::string columns = "select id";
  for (int i = 0; i < kSqlMaxColumns; i++) columns += ", x";
  EXPECT_EQ(Rows(columns + " from a"), Lines{"error 201 Too many columns"});
}

// What the reader does not understand stops the statement with its
// position: run without it, the statement would answer another question.
TEST_F(SqlSelectTest, TextAfterTheClausesIsRefusedWithItsPosition) {
  const struct {
    const char* sql;
    const char* error;
  } cases[] = {
      {"select id from a where id > 1 limit 1", "Unexpected 'limit' at position 31"},
      {"select id from a order by id limit 1", "Unexpected 'limit' at position 30"},
      {"select id from a x limit", "Expecting ','"},
      {"select x, count(*) from a group by x having count(*) > 1",
       "Unexpected 'having' at position 38"},
      {"select id from a where id = x + 1", "Unexpected '+' at position 31"},
      {"select id from a where id = x.id.y", "Unexpected '.' at position 33"},
      {"select id from a order by id asc desc", "Unexpected 'desc' at position 34"},
      {"select id from a order by id desc, x asc asc", "Unexpected 'asc' at position 42"},
      {"select id from a where id = 1e5", "Unexpected 'e5' at position 30"},
      {"select id from a where name = 'ann' 'bob'", "Unexpected ''bob'' at position 37"},
      {"select id from a where name = 'ann", "Unclosed quote at position 31"},
      {"select id from a where name = [ann", "Unclosed '[' at position 31"},
      {"select id from a where id = 1; select 1", "Unexpected ';' at position 30"},
      // Positions count characters: the UTF-8 name is one character.
      {"select id from a where name = 'n\xC3\xA9' limit", "Unexpected 'limit' at position 36"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Rows(c.sql), Lines{std::string("error 200 ") + c.error}) << c.sql;
  // What the dialect reads stays as it was.
  EXPECT_EQ(Rows("select id from a where id = 2;;"), Lines{"2"});
  EXPECT_EQ(Rows("select id from a x where x.id = +2 order by 1 desc"), Lines{"2"});
  EXPECT_EQ(Rows("select id from a where x >= 10. and x < 15"), Lines{"1"});
}

// A NUL is a control character like any other: it separates tokens, the
// text goes on behind it, and what follows it is read (or refused, at its
// position in characters) as anywhere else. A message shows it as "?", so
// that a message shown as a C text keeps its position.
TEST_F(SqlSelectTest, ANulSeparatesTokensAndTheTextGoesOnBehindIt) {
  using namespace std::string_literals;
  EXPECT_EQ(Rows("select id from a\0where id = 2"s), Lines{"2"});
  EXPECT_EQ(Rows("select id from a where id = 1\0or id = 3"s), (Lines{"1", "3"}));
  EXPECT_EQ(Rows("select id from a where name = 'b\0b' or id\0=\0" "3"s), Lines{"3"});
  const struct {
    std::string sql;
    std::string error;
  } cases[] = {
      {"select id from a where id > 1\0limit 1"s, "200 Unexpected 'limit' at position 31"},
      {"select id from a where id = 2\0\0 'x\0y'"s, "200 Unexpected ''x?y'' at position 33"},
      {"select id from a where name = 'n\xC3\xA9'\0limit"s,
       "200 Unexpected 'limit' at position 36"},
      {"select id from a where name = 'n\0"s, "200 Unclosed quote at position 31"},
      {"select id from [a\0b]"s, "202 Invalid table a?b"},
  };
  for (const auto& c : cases) EXPECT_EQ(Rows(c.sql), Lines{"error " + c.error}) << c.sql;
}

// A result whose rows are not rows of one table (a join's, for a delete;
// a sorted or grouped one's) changes nothing, and says so.
TEST_F(SqlSelectTest, DeleteThroughAOneTableResultOnly) {
  RuntimeObject* rs = Select("select a.id, b.tag from a, b");
  ASSERT_NE(rs, nullptr);
  cursorDeleteRecord(rs);
  EXPECT_EQ(Error(), "209 The rows of this RecordSet cannot be deleted");
  RuntimeUnlockObject(rs);
  EXPECT_EQ(Rows("select count(*) from a").at(0), "3");
  for (const char* sql :
       {"select id, name from a order by name", "select count(*), x from a group by x"}) {
    SCOPED_TRACE(sql);
    rs = Select(sql);
    ASSERT_NE(rs, nullptr);
    cursorDeleteRecord(rs);
    EXPECT_EQ(Error(), "209 The rows of this RecordSet cannot be deleted");
    cursorEdit(rs);
    RuntimeObject* field = cursorGetFieldByIndex(rs, 2);
    cursorFieldStringValueSetter(field, 0, string("zz").Storage());
    RuntimeUnlockObject(field);
    cursorUpdate(rs);
    EXPECT_EQ(Error(), "209 The rows of this RecordSet cannot be changed");
    RuntimeUnlockObject(rs);
    EXPECT_EQ(Rows("select name from a order by name"), (Lines{"ann", "bob", "cy"}));
  }
  rs = Select("select id from a where x > 15");
  ASSERT_NE(rs, nullptr);
  cursorDeleteRecord(rs);
  RuntimeUnlockObject(rs);
  EXPECT_EQ(Rows("select id from a"), (Lines{"1", "3"}));
}

TEST_F(SqlSelectTest, AnEditOfAJoinedRowChangesEachTablesRow) {
  RuntimeObject* rs = Select("select a.name, b.tag from a, b where a.id = b.aid and b.y > 2");
  ASSERT_NE(rs, nullptr);
  ASSERT_EQ(CurrentRow(rs), "ann|q");
  cursorEdit(rs);
  RuntimeObject* name = cursorGetFieldByIndex(rs, 1);
  RuntimeObject* tag = cursorGetFieldByIndex(rs, 2);
  cursorFieldStringValueSetter(name, 0, string("anna").Storage());
  cursorFieldStringValueSetter(tag, 0, string("qq").Storage());
  cursorUpdate(rs);
  RuntimeUnlockObject(name);
  RuntimeUnlockObject(tag);
  RuntimeUnlockObject(rs);
  EXPECT_EQ(Rows("select name from a order by name"), (Lines{"anna", "bob", "cy"}));
  EXPECT_EQ(Rows("select tag from b order by tag"), (Lines{"p", "qq", "r", "s"}));
}

// The inner table's rows were found for the outer row's value before an
// edit through the join changed it: the rows after the edit are judged by
// the whole condition as the rows stand, either way round.
TEST_F(SqlSelectTest, RowsAfterAnEditOfTheJoinedColumnFitTheEditedValue) {
  const char* sqls[] = {"select c.id, b.aid, b.tag from c0 c, b where c.id = b.aid",
                        "select c.id, b.aid, b.tag from c1 c, b where b.aid = c.id"};
  for (int i = 0; i < 2; i++) {
    const char* sql = sqls[i];
    Table(i ? "c1" : "c0", {{"id", 3}, {"x", 3}, {"name", 5}},
          {{"1", "10", "ann"}, {"2", "20", "bob"}, {"3", nullptr, "cy"}});
    RuntimeObject* rs = Select(sql);
    ASSERT_NE(rs, nullptr) << sql;
    ASSERT_EQ(CurrentRow(rs), "1|1|p") << sql;
    cursorEdit(rs);
    RuntimeObject* id = cursorGetFieldByIndex(rs, 1);
    cursorFieldStringValueSetter(id, 0, string("7").Storage());
    cursorUpdate(rs);
    RuntimeUnlockObject(id);
    Lines rest;
    for (cursorMoveNext(rs); !cursorEOFGetter(rs, 0); cursorMoveNext(rs))
      rest.push_back(CurrentRow(rs));
    RuntimeUnlockObject(rs);
    for (const std::string& row : rest) {
      size_t bar = row.find('|');
      EXPECT_EQ(row.substr(0, bar), row.substr(bar + 1, row.find('|', bar + 1) - bar - 1))
          << sql << ": " << row;
    }
    EXPECT_NE(std::find(rest.begin(), rest.end(), "3|3|r"), rest.end()) << sql;
  }
}

}  // namespace

namespace {

TEST_F(SqlSelectTest, ALongConditionIsWalkedWithoutDeepRecursion) {
  std::string sql = "select id from a where id = 2";
  for (int i = 0; i < 20000; i++) sql += " or x = " + std::to_string(1000 + i);
  EXPECT_EQ(Rows(sql), Lines{"2"});
  EXPECT_EQ(Rows(sql + " or name like 'c%'"), (Lines{"2", "3"}));
}

}  // namespace

namespace {

// An engine the front end knows only by its callback table (a plug-in's)
// has its tables read through the RecordSets it opens; the built-in
// engine's through its own cursors. The same tables through a copy of the
// built-in callback table must give the same rows either way.
TEST_F(SqlSelectTest, AnEngineReachedThroughItsCallbacksGivesTheSameRows) {
  const char* queries[] = {
      "select a.id, b.tag from a, b",
      "select a.id, name, tag from a, b where a.id = b.aid",
      "select a.id, name, tag from a, b where b.aid = a.id and b.y > 2",
      "select a.id, b.tag from a, b where a.id = 2 or b.tag = 's'",
      "select a.id, b.y from a, b where a.id < b.aid",
      "select z.name, a.name from a, a z where a.x = z.x",
      "select id from a where name like 'b%' or x is null",
      "select aid, count(*) from b group by aid",
      "select name from a order by name desc",
  };
  std::vector<Lines> own;
  for (const char* q : queries) own.push_back(Rows(q));
  DatabaseCallbackTable* builtin = Db()->engine;
  DatabaseCallbackTable callbacks = *builtin;
  Db()->engine = &callbacks;
  for (size_t i = 0; i < sizeof queries / sizeof queries[0]; i++) {
    EXPECT_EQ(Rows(queries[i]), own[i]) << queries[i];
    EXPECT_FALSE(own[i].empty()) << queries[i];
  }
  // A joined row's edit reaches each table's row through the callbacks.
  RuntimeObject* rs = Select("select a.name, b.tag from a, b where a.id = b.aid and b.y > 2");
  ASSERT_NE(rs, nullptr);
  ASSERT_EQ(CurrentRow(rs), "ann|q");
  cursorEdit(rs);
  RuntimeObject* tag = cursorGetFieldByIndex(rs, 2);
  cursorFieldStringValueSetter(tag, 0, string("qq").Storage());
  cursorUpdate(rs);
  RuntimeUnlockObject(tag);
  RuntimeUnlockObject(rs);
  Db()->engine = builtin;
  EXPECT_EQ(Rows("select tag from b order by tag"), (Lines{"p", "qq", "r", "s"}));
}

}  // namespace

namespace {

// A join seeks its keyed inner table once for each outer row, from the
// leaf where its last seek stood, and parks the table once the key's row
// was met: rows another statement adds while the join is read (splitting
// the inner table's blocks) are met when their outer row comes, as a new
// join meets them.
TEST_F(SqlSelectTest, AJoinOnAKeyMeetsRowsAddedWhileItIsRead) {
  databaseSQLExecute(db, string("create table k (id integer, v integer, primary key (id))").Storage());
  databaseSQLExecute(db, string("create table o (n integer)").Storage());
  ASSERT_EQ(ErrorCode(), 0) << Error();
  auto insert = [&](const char* table, const std::vector<std::string>& values) {
    std::string sql = std::string("insert into ") + table + " values ";
    for (size_t i = 0; i < values.size(); i++) sql += (i ? ", (" : "(") + values[i] + ")";
    databaseSQLExecute(db, string(sql.c_str()).Storage());
    ASSERT_EQ(ErrorCode(), 0) << Error();
  };
  std::vector<std::string> even, odd, outer;
  for (int id = 0; id < 6000; id += 2) even.push_back(std::to_string(id) + ", " + std::to_string(id * 10));
  for (int id = 1; id < 6000; id += 2) odd.push_back(std::to_string(id) + ", " + std::to_string(id * 10));
  // Outer values rising, falling and jumping about the inner table.
  for (int i = 0; i < 400; i++) outer.push_back(std::to_string(i * 37 % 6000));
  for (int i = 0; i < 100; i++) outer.push_back(std::to_string(5990 - i * 3));
  insert("k (id, v)", even);
  insert("o (n)", outer);
  const char* sql = "select o.n, k.v from o, k where o.n = k.id";
  RuntimeObject* rs = Select(sql);
  ASSERT_NE(rs, nullptr);
  // Standing on the 60th row when the rows come.
  Lines before;
  for (; !cursorEOFGetter(rs, 0); cursorMoveNext(rs)) {
    before.push_back(CurrentRow(rs));
    if (before.size() == 60) break;
  }
  ASSERT_EQ(before.size(), 60u);
  insert("k (id, v)", odd);
  Lines after;
  for (cursorMoveNext(rs); !cursorEOFGetter(rs, 0) && after.size() < 1000; cursorMoveNext(rs))
    after.push_back(CurrentRow(rs));
  RuntimeUnlockObject(rs);

  Lines fresh = Rows(sql);
  ASSERT_EQ(fresh.size(), outer.size());
  auto last = std::find(fresh.begin(), fresh.end(), before.back());
  ASSERT_NE(last, fresh.end());
  EXPECT_EQ(Lines(last + 1, fresh.end()), after);
  EXPECT_GT(after.size(), 300u);
  for (const Lines* rows : {&before, &fresh}) {
    for (const std::string& row : *rows) {
      size_t bar = row.find('|');
      EXPECT_EQ(atoi(row.c_str() + bar + 1), atoi(row.c_str()) * 10) << row;
      if (rows == &before) EXPECT_EQ(atoi(row.c_str()) % 2, 0) << row;
    }
  }
}

}  // namespace
