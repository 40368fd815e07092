// QUILDatabaseOldFormat: a Database on a file of the built-in engine,
// created and opened again through its DatabaseFile.
#include <gtest/gtest.h>

#include <deque>

#include "builtins/BuiltinsLayer.h"
#include "database/StoreSamples.h"
#include "database/builtin/TableCursor.h"
#include "database/classes/DatabaseCursor.h"
#include "database/classes/DatabaseShutdownList.h"
#include "database/classes/QUILDatabase.h"
#include "files/folderitem/FolderItem.h"
#include "objects/classes/DefinitionConverter.h"

using namespace dbtest;

namespace {

// These tests drive one database object both through its public functions and straight through its
// engine's function table. SetUp makes the object with no file; a test that needs one calls
// UseFile, then creates or connects, and only then uses the engine helpers. CreateTable has to run
// before Add and Rows, because it finds its column names at the front of the shared string store.
// Add writes rows, and Rows and TableCount read back what the open file holds.
class QUILDatabaseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterBuiltinsLayer();
    path = folder.File("app.db");
    db = RuntimeNewObject(DefinitionRuntimeClass(QUILDatabaseOldFormatClassDefinition()));
    ASSERT_NE(db, nullptr);
  }
  // Runs before the members are destroyed, so the database is let go before the folder deletes its
  // files.
  void TearDown() override { RuntimeUnlockObject(db); }
  DatabaseObject* Db() { return &((QUILDatabaseObject*)db)->database; }
  void UseFile() {
    RuntimeObject* item = FolderItemFromPath(path.c_str());
    ASSERT_NE(item, nullptr);
    QUILDatabaseFolderItemSetter(db, 0, item);
    RuntimeUnlockObject(item);
  }
  void CreateTable() {
    keep.push_back(string("id"));
    keep.push_back(string("name"));
    ColumnDefinition name{nullptr, keep[1].Storage(), QN_DB_TYPE_TEXT, 0};
    // The list is built from its tail: id links to name, so id is column 0, the one the key array
    // gives.
    ColumnDefinition id{&name, keep[0].Storage(), QN_DB_TYPE_INTEGER, 1};
    const uint8_t key[] = {0};
    Db()->engine->CreateTable(Db()->engineHandle, string("t").Storage(), &id, key, 1);
  }
  void Add(const char* id, const char* name) {
    keep.push_back(string(id));
    keep.push_back(string(name));
    keep.push_back(string("id"));
    keep.push_back(string("name"));
    // The last four strings are id value, name value, "id" and "name", at n-4 to n-1. On the first
    // call after CreateTable n is 6, so they sit at 2 to 5. A null name still takes its place, but
    // its node carries nullptr.
    size_t n = keep.size();
    ColumnNode second{nullptr, keep[n - 1].Storage(), name ? keep[n - 3].Storage() : nullptr, 0};
    ColumnNode first{&second, keep[n - 2].Storage(), keep[n - 4].Storage(), 0};
    Db()->engine->AddRecord(Db()->engineHandle, string("t").Storage(), &first);
  }
  int32_t ErrorCode() { return Db()->engine->GetErrorCode(Db()->engineHandle); }
  std::string ErrorMessage() {
    string m = string::Adopt(Db()->engine->GetErrorMessage(Db()->engineHandle));
    return m.IsEmpty() ? "" : m.CString();
  }
  // The rows of t.
  size_t Rows() {
    keep.push_back(string("*"));
    ColumnNameNode all{nullptr, keep.back().Storage()};
    qndbTableCursor* c = QndbOpenTableCursor((qndbEngine*)Db()->engineHandle, string("t"), &all,
                                             nullptr);
    // A table that cannot be opened counts as 0 rows, the same as an empty one.
    if (!c) return 0;
    size_t n = 0;
    while (QndbCursorMoveNext(c)) n++;
    QndbCursorClose(c);
    return n;
  }
  size_t TableCount() {
    RuntimeObject* rs = databaseTableSchema(db);
    if (!rs) return 0;
    size_t n = 0;
    // The bound of 100 ends the loop even if the cursor never reports its end.
    for (; !cursorEOFGetter(rs, 0) && n < 100; n++) cursorMoveNext(rs);
    RuntimeUnlockObject(rs);
    return n;
  }

  TempFolder folder;
  std::string path;
  RuntimeObject* db = nullptr;
  // Column nodes hold only storage pointers, so the strings must outlive the engine calls; a deque
  // does not move its elements when it grows at the back.
  std::deque<string> keep;
};

TEST_F(QUILDatabaseTest, NoFileIsError1) {
  EXPECT_FALSE(QUILDatabaseConnect(db));
  EXPECT_EQ(Db()->errorCode, 1);
  EXPECT_STREQ(string(Db()->errorMessage).CString(), "A Database file was not specified");
  EXPECT_FALSE(QUILDatabaseCreateDatabaseFile(db));
  EXPECT_EQ(Db()->errorCode, 1);
  EXPECT_EQ(QUILDatabaseFolderItemGetter(db, 0), nullptr);
}

TEST_F(QUILDatabaseTest, CreateAddReconnectAndReplace) {
  UseFile();
  EXPECT_FALSE(QUILDatabaseConnect(db));  // no file yet
  ASSERT_TRUE(QUILDatabaseCreateDatabaseFile(db));
  ASSERT_TRUE(FileExists(path));
  CreateTable();
  ASSERT_EQ(ErrorCode(), 0) << ErrorMessage();
  Add("1", "one");
  EXPECT_EQ(ErrorCode(), 0) << ErrorMessage();
  // Another name under the same id is still refused, since the key is id alone.
  Add("1", "again");
  EXPECT_EQ(ErrorCode(), 2005);
  EXPECT_EQ(ErrorMessage(), "Insert failed: primary key violation");
  Add("2", nullptr);
  EXPECT_EQ(ErrorCode(), 2003);
  EXPECT_EQ(ErrorMessage(), "NotNull column violation");
  Add("2", "two");  // not committed

  // Connecting again closes the engine held, committing what it had.
  ASSERT_TRUE(QUILDatabaseConnect(db));
  // These are 1/one and 2/two: the two refused rows left nothing behind, and the uncommitted one
  // survived the reconnect.
  EXPECT_EQ(Rows(), 2u);
  EXPECT_EQ(TableCount(), 1u);
  RuntimeObject* fields = databaseFieldSchema(db, string("t").Storage());
  ASSERT_NE(fields, nullptr);
  // Counts the columns of the schema result itself, not those of t, which has two.
  EXPECT_EQ(cursorFieldCount(fields, 0), 5);
  RuntimeUnlockObject(fields);

  // A new file replaces the old one with an empty database.
  ASSERT_TRUE(QUILDatabaseCreateDatabaseFile(db));
  EXPECT_EQ(TableCount(), 0u);
  // Reading again after a reconnect shows that the file itself is empty, not just the engine held
  // since its creation.
  ASSERT_TRUE(QUILDatabaseConnect(db));
  EXPECT_EQ(TableCount(), 0u);
  EXPECT_EQ(Rows(), 0u);
}

TEST_F(QUILDatabaseTest, OpenAndNewGiveDatabases) {
  RuntimeObject* item = FolderItemFromPath(path.c_str());
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(openQUILDatabase(item), nullptr);
  RuntimeObject* made = newQUILDatabase(item);
  ASSERT_NE(made, nullptr);
  // Released before the next open, which then works from the file left on disk.
  RuntimeUnlockObject(made);
  RuntimeObject* opened = openQUILDatabase(item);
  EXPECT_NE(opened, nullptr);
  RuntimeUnlockObject(opened);
  RuntimeUnlockObject(item);
}

}  // namespace
