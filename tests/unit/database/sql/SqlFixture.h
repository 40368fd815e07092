// A built-in database in a temporary folder for the SQL front end's tests:
// tables made through the engine's CreateTable, rows through AddRecord, and
// SELECTs through Database.SQLSelect, their rows read back as texts.
#pragma once
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "builtins/BuiltinsLayer.h"
#include "database/StoreSamples.h"
#include "database/classes/Database.h"
#include "database/classes/DatabaseCursor.h"
#include "database/classes/DatabaseField.h"
#include "database/classes/QUILDatabase.h"
#include "files/folderitem/FolderItem.h"
#include "objects/classes/DefinitionConverter.h"

namespace sqltest {

// A column: name and type code.
typedef std::pair<const char*, int32_t> Column;
// A row: one text per column, nullptr for NULL.
typedef std::vector<const char*> Row;

class SqlDatabase : public ::testing::Test {
 protected:
  // The database in a new folder under base (a memory file system makes
  // the syncs of commits cheap for tests that commit many times).
  explicit SqlDatabase(const char* base = "/tmp") : folder(base) {}
  void SetUp() override {
    RegisterBuiltinsLayer();
    path = folder.File("sql.db");
    db = RuntimeNewObject(DefinitionRuntimeClass(QUILDatabaseOldFormatClassDefinition()));
    ASSERT_NE(db, nullptr);
    RuntimeObject* item = FolderItemFromPath(path.c_str());
    QUILDatabaseFolderItemSetter(db, 0, item);
    RuntimeUnlockObject(item);
    ASSERT_TRUE(QUILDatabaseCreateDatabaseFile(db));
  }
  void TearDown() override { RuntimeUnlockObject(db); }
  DatabaseObject* Db() { return &((QUILDatabaseObject*)db)->database; }
  stringStorage* Keep(const char* text) {
    keep.push_back(string(text));
    return keep.back().Storage();
  }

  void Table(const char* name, std::vector<Column> columns, std::vector<Row> rows = {}) {
    std::vector<ColumnDefinition> defs(columns.size());
    for (size_t i = 0; i < columns.size(); i++)
      defs[i] = {i + 1 < columns.size() ? &defs[i + 1] : nullptr, Keep(columns[i].first),
                 columns[i].second, 1};
    Db()->engine->CreateTable(Db()->engineHandle, Keep(name), &defs[0], nullptr, 0);
    ASSERT_EQ(Db()->engine->GetErrorCode(Db()->engineHandle), 0);
    for (const Row& row : rows) Insert(name, columns, row);
  }
  void Insert(const char* table, const std::vector<Column>& columns, const Row& row) {
    std::vector<ColumnNode> nodes(columns.size());
    for (size_t i = 0; i < columns.size(); i++)
      nodes[i] = {i + 1 < columns.size() ? &nodes[i + 1] : nullptr, Keep(columns[i].first),
                  row[i] ? Keep(row[i]) : nullptr, 0};
    Db()->engine->AddRecord(Db()->engineHandle, Keep(table), &nodes[0]);
    ASSERT_EQ(Db()->engine->GetErrorCode(Db()->engineHandle), 0);
  }

  RuntimeObject* Select(const std::string& sql) {
    return databaseSQLSelect(db, string(sql.data(), (int32_t)sql.size()).Storage());
  }
  int32_t ErrorCode() { return databaseErrorCodeGetter(db, 0); }
  std::string ErrorMessage() {
    string m = string::Adopt(databaseErrorStringGetter(db, 0));
    return m.IsEmpty() ? "" : m.CString();
  }
  std::string Error() { return std::to_string(ErrorCode()) + " " + ErrorMessage(); }

  // The current row: its values' texts joined by "|", "NULL" for none.
  static std::string CurrentRow(RuntimeObject* rs) {
    DEZEvaCursorStruct* c = (DEZEvaCursorStruct*)rs;
    std::string line;
    int32_t n = cursorFieldCount(rs, 0);
    for (int32_t i = 0; i < n; i++) {
      if (i) line += "|";
      void* data;
      uint8_t type;
      int32_t length;
      c->table->ColumnValue(c->engineCursor, i, &data, &type, &length);
      if (c->table->ReleaseValue) c->table->ReleaseValue(c->engineCursor);
      if (type == 0) {
        line += "NULL";
        continue;
      }
      RuntimeObject* field = cursorGetFieldByIndex(rs, i + 1);
      string text = string::Adopt(cursorFieldStringValueGetter(field, 0));
      RuntimeUnlockObject(field);
      line += text.IsEmpty() ? "" : text.CString();
    }
    return line;
  }
  // Every row of the result from where it stands, and the result released;
  // "error CODE MESSAGE" for no result.
  std::vector<std::string> Rows(const std::string& sql) {
    RuntimeObject* rs = Select(sql);
    if (!rs) return {"error " + Error()};
    std::vector<std::string> rows;
    for (; !cursorEOFGetter(rs, 0) && rows.size() < 10000; cursorMoveNext(rs))
      rows.push_back(CurrentRow(rs));
    RuntimeUnlockObject(rs);
    return rows;
  }
  static std::vector<std::string> Names(RuntimeObject* rs) {
    std::vector<std::string> names;
    int32_t n = cursorFieldCount(rs, 0);
    for (int32_t i = 1; i <= n; i++) {
      RuntimeObject* field = cursorGetFieldByIndex(rs, i);
      string name = string::Adopt(cursorFieldNameGetter(field, 0));
      RuntimeUnlockObject(field);
      names.push_back(name.IsEmpty() ? "" : name.CString());
    }
    return names;
  }

  dbtest::TempFolder folder;
  std::string path;
  RuntimeObject* db = nullptr;
  std::deque<string> keep;
};

}  // namespace sqltest
