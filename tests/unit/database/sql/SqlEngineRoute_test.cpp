// The statements of an engine that the front end reaches through its
// callback table only, as a plug-in engine's: the built-in engine's own
// callbacks in a table of another engine, which log the conditions they
// receive. SELECT, UPDATE and DELETE find the same rows as on the built-in
// engine, every function included, and no condition handed to the engine
// holds a function after upper and lower.
#include <algorithm>

#include "database/classes/BuiltinEngineTables.h"
#include "database/engine/BoundCondition.h"
#include "database/sql/SqlFixture.h"

using namespace sqltest;
using Lines = std::vector<std::string>;

namespace {

RuntimeObject* (*gOpen)(void*, stringStorage*, ColumnNameNode*, void*);
int32_t gHighestFunction = 0;
int32_t gOpened = 0;

int32_t HighestFunction(const SqlBoundCondition* node) {
  int32_t highest = 0;
  for (; node; node = node->right) {
    highest = std::max(highest, node->function);
    highest = std::max(highest, HighestFunction(node->left));
  }
  return highest;
}

RuntimeObject* LoggedOpen(void* handle, stringStorage* table, ColumnNameNode* columns,
                          void* condition) {
  gOpened++;
  gHighestFunction =
      std::max(gHighestFunction, HighestFunction((const SqlBoundCondition*)condition));
  return gOpen(handle, table, columns, condition);
}

class SqlEngineRouteTest : public SqlDatabase {
 protected:
  void SetUp() override {
    SqlDatabase::SetUp();
    Execute("create table t (id integer, name varchar(20), primary key (id))");
    Execute("insert into t (id, name) values (1, ' ann'), (2, 'bob  '), (3, 'cy'), (4, 'dee')");
    ASSERT_EQ(Error(), "0 ");
    builtin = Db()->engine;
    plugin = *builtin;
    gOpen = plugin.OpenTableCursor;
    plugin.OpenTableCursor = LoggedOpen;
  }
  void TearDown() override {
    Db()->engine = builtin;
    SqlDatabase::TearDown();
  }
  std::string Execute(const std::string& sql) {
    databaseSQLExecute(db, string(sql.c_str()).Storage());
    return Error();
  }
  // The statement on the engine reached through its callback table.
  std::string AsPlugin(const std::string& sql) {
    Db()->engine = &plugin;
    std::string error = Execute(sql);
    Db()->engine = builtin;
    return error;
  }
  Lines PluginRows(const std::string& sql) {
    Db()->engine = &plugin;
    Lines rows = Rows(sql);
    Db()->engine = builtin;
    return rows;
  }

  DatabaseCallbackTable* builtin = nullptr;
  DatabaseCallbackTable plugin;
};

TEST_F(SqlEngineRouteTest, FunctionsTheEngineDoesNotKnowAreJudgedOnEachRow) {
  gHighestFunction = gOpened = 0;
  EXPECT_EQ(PluginRows("select id from t where trim(name) = 'bob' or upper(name) = 'CY'"),
            (Lines{"2", "3"}));
  EXPECT_EQ(AsPlugin("update t set name = 'x' where trim(name) = 'ann' and id < 3"), "0 ");
  EXPECT_EQ(AsPlugin("delete from t where trim(name) like 'b%'"), "0 ");
  EXPECT_GT(gOpened, 0);
  EXPECT_LE(gHighestFunction, kSqlLastEngineFunction);
  // The same rows as the built-in engine's own route leaves.
  EXPECT_EQ(Rows("select id, name from t"), (Lines{"1|x", "3|cy", "4|dee"}));
  EXPECT_EQ(Execute("update t set name = 'y' where trim(name) = 'dee'"), "0 ");
  EXPECT_EQ(PluginRows("select id from t where name = 'y'"), Lines{"4"});
}

// A column name the table has, or the statement's list has, in any case,
// is refused whichever way the engine is reached: the engine itself
// refuses it (its callback table is what a plug-in's route calls), and the
// front end refuses a list that names a column twice. Nothing of a refused
// statement is left, after a reopen either.
TEST_F(SqlEngineRouteTest, ColumnNamesDifferingOnlyInCaseAreRefusedOnBothRoutes) {
  for (bool throughTable : {false, true}) {
    SCOPED_TRACE(throughTable ? "through the callback table" : "the built-in route");
    auto run = [&](const std::string& sql) { return throughTable ? AsPlugin(sql) : Execute(sql); };
    EXPECT_EQ(run("alter table t add NAME integer"), "201 Duplicate column NAME");
    EXPECT_EQ(run("ALTER TABLE t ADD COLUMN Id varchar(3)"), "201 Duplicate column Id");
    EXPECT_EQ(run("create table g (a integer, b integer, A integer)"), "201 Duplicate column A");
  }
  EXPECT_EQ(Execute("alter table t add column qty integer"), "0 ");
  EXPECT_EQ(AsPlugin("alter table t add column QTY integer"), "201 Duplicate column QTY");
  EXPECT_EQ(AsPlugin("alter table t add column note char(4)"), "0 ");
  EXPECT_EQ(Execute("alter table t add column Note char(4)"), "201 Duplicate column Note");

  // The table's columns as its rows show them, and no table g.
  auto columns = [&] {
    RuntimeObject* rs = Select("select * from t");
    Lines names = rs ? Names(rs) : Lines{"error " + Error()};
    RuntimeUnlockObject(rs);
    return names;
  };
  Lines expected{"id", "name", "note", "qty"};
  EXPECT_EQ(columns(), expected);
  EXPECT_EQ(Rows("select * from g"), Lines{"error 202 Invalid table g"});
  ASSERT_TRUE(QUILDatabaseConnect(db));
  EXPECT_EQ(columns(), expected);
  EXPECT_EQ(Rows("select id, qty from t where QTY is null and Note is null"),
            (Lines{"1|NULL", "2|NULL", "3|NULL", "4|NULL"}));
}

}  // namespace
