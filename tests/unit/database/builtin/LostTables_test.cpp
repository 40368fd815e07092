// A table the application names that the table list does not: no such
// table in a sound file (no error: the SQL front end says "Invalid table"),
// damage when the directory holds rows of a table the list lost.
#include <gtest/gtest.h>

#include <deque>

#include "database/StoreSamples.h"
#include "database/builtin/Records.h"
#include "database/builtin/Schema.h"
#include "database/builtin/SchemaCursor.h"
#include "database/builtin/TableCursor.h"

using namespace dbtest;

namespace {

class LostTablesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    path = folder.File("lost.db");
    qndbEngine* engine = CreateSystemTables(string(path.c_str()));
    ASSERT_NE(engine, nullptr);
    for (const char* table : {"kept", "lost"}) {
      string column("v");
      ColumnDefinition definition = {nullptr, column.Storage(), QN_DB_TYPE_INTEGER, 1};
      QndbCreateTable(engine, string(table), &definition, nullptr, 0);
      ASSERT_EQ(engine->errorCode, 0);
      std::deque<qndbColumnValue> values;
      values.push_back({nullptr, string("v"), string("7")});
      QndbAddRecord(engine, string(table), &values.front());
      ASSERT_EQ(engine->errorCode, 0);
    }
    QndbCommit(engine);
    ASSERT_TRUE(CloseBuiltinEngine(engine));
  }
  // Whether asking for the table answers no cursor with that error code.
  void ExpectUnknown(const char* table, int32_t code) {
    SCOPED_TRACE(table);
    qndbEngine* engine = OpenBuiltinDatabase(string(path.c_str()));
    ASSERT_NE(engine, nullptr);
    string star("*");
    ColumnNameNode all = {nullptr, star.Storage()};
    QndbBeginCall(engine);
    EXPECT_EQ(QndbOpenTableCursor(engine, string(table), &all, nullptr), nullptr);
    EXPECT_EQ(engine->errorCode, code);
    QndbBeginCall(engine);
    EXPECT_EQ(QndbFieldSchema(engine, string(table)), nullptr);
    EXPECT_EQ(engine->errorCode, code);
    EXPECT_TRUE(CloseBuiltinEngine(engine));
  }
  // Takes the table's row out of the table list, as damage would.
  void LoseFromTheList(const char* table) {
    qndbFile* file = OpenDatabaseFile(string(path.c_str()));
    ASSERT_NE(file, nullptr);
    qndbTree* list = FindTableTree(file, string("sys$tables"), nullptr, (const uint8_t*)"\1", 1);
    ASSERT_NE(list, nullptr);
    bool found = false;
    while (!found && list->StepMatching()) {
      uint32_t n;
      const uint8_t* r = list->CurrentRecord(&n);
      found = TextColumn(std::string((const char*)r, n), 1) == table;
      list->ReleaseCurrent();
      if (found) ASSERT_TRUE(list->DeleteCurrent());
    }
    delete list;
    ASSERT_TRUE(found);
    ASSERT_TRUE(CommitTransaction(file));
    ASSERT_TRUE(CloseDatabaseFile(file));
  }

  TempFolder folder;
  std::string path;
};

TEST_F(LostTablesTest, AnUnknownTableOfASoundFileIsNoError) {
  ExpectUnknown("nosuch", 0);
  // An empty tree no list names (a table an earlier program refused half
  // way) is no damage either.
  qndbFile* file = OpenDatabaseFile(string(path.c_str()));
  ASSERT_NE(file, nullptr);
  ASSERT_TRUE(CreateTableTree(file, string("4242"), nullptr));
  ASSERT_TRUE(CommitTransaction(file));
  ASSERT_TRUE(CloseDatabaseFile(file));
  ExpectUnknown("nosuch", 0);
}

TEST_F(LostTablesTest, ATableTheListLostIsDamage) {
  ASSERT_NO_FATAL_FAILURE(LoseFromTheList("lost"));
  ExpectUnknown("lost", kStoreDamaged);
  ExpectUnknown("nosuch", kStoreDamaged);
}

}  // namespace
