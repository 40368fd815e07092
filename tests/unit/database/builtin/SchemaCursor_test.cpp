// The schema cursors: table names in name order, and a table's columns with
// their type, key and NOT NULL flags.
#include <gtest/gtest.h>

#include <deque>

#include "database/StoreSamples.h"
#include "database/builtin/Schema.h"
#include "database/builtin/SchemaCursor.h"

using namespace dbtest;

namespace {

// Tables are made with QndbCreateTable and then looked at only through the schema cursors, so a
// test checks what a caller gets and not how the system tables store it.
class SchemaCursorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    path = folder.File("schemacursor.db");
    engine = CreateSystemTables(string(path.c_str()));
    ASSERT_NE(engine, nullptr);
  }
  void TearDown() override {
    if (engine) EXPECT_TRUE(CloseBuiltinEngine(engine));
  }
  // Each column is name, type and whether it allows null. The key lists positions in that list,
  // counted from 0.
  void Create(const char* table, std::initializer_list<std::tuple<const char*, int, bool>> list,
              std::vector<uint8_t> key) {
    ColumnDefinition* head = nullptr;
    // Appending through the address of the last next pointer keeps the columns in the order given,
    // which decides their indexes. Names and definitions stay in the fixture's deques, where later
    // additions do not move them.
    ColumnDefinition** tail = &head;
    for (const auto& c : list) {
      names.push_back(string(std::get<0>(c)));
      definitions.push_back({nullptr, names.back().Storage(), std::get<1>(c),
                             (uint8_t)(std::get<2>(c) ? 1 : 0)});
      *tail = &definitions.back();
      tail = &definitions.back().next;
    }
    QndbCreateTable(engine, string(table), head, key.data(), (int32_t)key.size());
    ASSERT_EQ(engine->errorCode, 0);
  }
  // Each row as its values joined by "|".
  std::vector<std::string> Rows(qndbSchemaCursor* c) {
    // Reads the cursor to its end and closes it, so a cursor passed in here cannot be used again.
    std::vector<std::string> rows;
    // The cursor starts before its first row, so it has to be moved before any value is read.
    while (QndbSchemaMoveNext(c)) {
      std::string row;
      for (int i = 0; i < QndbSchemaColumnCount(c); i++) {
        const void* v;
        uint8_t type;
        int32_t length;
        QndbSchemaColumnValue(c, i, &v, &type, &length);
        if (i) row += "|";
        // A type with no case prints as "?" and its number, which makes an unexpected type fail
        // the comparison visibly.
        switch (type) {
          case QN_DB_TYPE_TEXT: row += std::string((const char*)v, length); break;
          case QN_DB_TYPE_SMALLINT: row += std::to_string(*(const int16_t*)v); break;
          case QN_DB_TYPE_INTEGER: row += std::to_string(*(const int32_t*)v); break;
          case QN_DB_TYPE_BOOLEAN: row += *(const uint8_t*)v ? "True" : "False"; break;
          default: row += "?" + std::to_string(type);
        }
      }
      rows.push_back(row);
    }
    QndbSchemaClose(c);
    return rows;
  }

  TempFolder folder;
  std::string path;
  qndbEngine* engine = nullptr;
  std::deque<string> names;
  std::deque<ColumnDefinition> definitions;
};

TEST_F(SchemaCursorTest, TablesAndColumnsComeByName) {
  // "b" is defined first and has index 0; the key {1} therefore means "a".
  Create("zoo", {{"b", QN_DB_TYPE_TEXT, true}, {"a", QN_DB_TYPE_INTEGER, false}}, {1});
  Create("Apes", {{"x", QN_DB_TYPE_DOUBLE, true}}, {});
  qndbSchemaCursor* tables = QndbTableSchema(engine);
  ASSERT_NE(tables, nullptr);
  EXPECT_STREQ(QndbSchemaColumnName(tables, 0), "TableName");
  EXPECT_EQ(Rows(tables), (std::vector<std::string>{"Apes", "zoo"}));

  // The table was created as "zoo": the lookup ignores case.
  qndbSchemaCursor* fields = QndbFieldSchema(engine, string("ZOO"));
  ASSERT_NE(fields, nullptr);
  std::vector<std::string> headings;
  for (int i = 0; i < QndbSchemaColumnCount(fields); i++)
    headings.push_back(QndbSchemaColumnName(fields, i));
  EXPECT_EQ(headings,
            (std::vector<std::string>{"ColumnName", "FieldType", "IsPrimary", "NotNull", "Length"}));
  // "a" comes first by name although its index is 1. Its row reads type 3 (integer), primary key,
  // NOT NULL, length 0; "b" is type 5 (text) and has neither flag.
  EXPECT_EQ(Rows(fields), (std::vector<std::string>{"a|3|True|True|0", "b|5|False|False|0"}));
  EXPECT_EQ(Rows(QndbFieldSchema(engine, string("Apes"))),
            (std::vector<std::string>{"x|7|False|False|0"}));
  // An unknown table gives no cursor at all, not an empty one.
  EXPECT_EQ(QndbFieldSchema(engine, string("none")), nullptr);
}

}  // namespace
