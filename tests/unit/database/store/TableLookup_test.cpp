// A table's tree found by its name. The first look walks the directory
// (names are compared without case, which the directory's key order does
// not follow) and the file remembers the key of the record it found; later
// looks seek that key. Each look must find the table a walk finds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "database/StoreSamples.h"

using namespace dbtest;

namespace {

class TableLookupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    path = folder.File("lookup.db");
    file = CreateDatabaseFileImage(string(path.c_str()));
    ASSERT_NE(file, nullptr);
  }
  void TearDown() override {
    if (file) EXPECT_TRUE(CloseDatabaseFile(file));
  }
  // A table holding one row that names it by a number.
  void Make(const std::string& name, int32_t marker) {
    ASSERT_TRUE(CreateTableTree(file, string(name.c_str()), nullptr)) << name;
    ASSERT_TRUE(AddRow(file, name.c_str(), "", Row({Int(1, marker)}), false)) << name;
  }
  // The marker of the table the name finds (-1: none).
  int32_t Found(const std::string& name) {
    std::vector<std::string> rows;
    if (!ReadRows(file, name.c_str(), "", &rows) || rows.empty()) return -1;
    return IntColumn(rows[0], 1);
  }
  // The name looked up by a walk of the directory, then by the key that
  // walk remembered: both find the same table.
  int32_t BothWays(const std::string& name) {
    file->tableKeys.clear();
    int32_t walked = Found(name);
    EXPECT_EQ(Found(name), walked) << name;
    return walked;
  }

  TempFolder folder;
  std::string path;
  qndbFile* file = nullptr;
};

std::string Upper(std::string s) {
  for (char& c : s) c = (char)toupper((unsigned char)c);
  return s;
}

TEST_F(TableLookupTest, RememberedKeysFindTheTablesAWalkFinds) {
  // Names in mixed cases, and enough of them that the directory splits.
  std::vector<std::string> names;
  for (int i = 0; i < 400; i++) {
    std::string name = (i % 3 ? "tab" : "Tab") + std::to_string(i * 7919 % 1000);
    names.push_back(name);
    Make(name, i);
  }
  ASSERT_TRUE(CommitTransaction(file));
  for (size_t i = 0; i < names.size(); i++) {
    EXPECT_EQ(BothWays(names[i]), (int32_t)i);
    EXPECT_EQ(BothWays(Upper(names[i])), (int32_t)i);
  }
  EXPECT_EQ(BothWays("tab"), -1);

  // Keys remembered before the directory's blocks moved.
  for (size_t i = 0; i < names.size(); i++) EXPECT_EQ(Found(names[i]), (int32_t)i);
  for (int i = 0; i < 300; i++) Make("a" + std::to_string(i), 1000 + i);
  for (size_t i = 0; i < names.size(); i += 7) EXPECT_EQ(Found(names[i]), (int32_t)i) << names[i];
  ASSERT_TRUE(CommitTransaction(file));

  // A table a rollback took away, looked up by the key remembered before,
  // and made again under its name.
  Make("late", 5000);
  EXPECT_EQ(Found("LATE"), 5000);
  ASSERT_TRUE(RollbackTransaction(file));
  EXPECT_EQ(Found("LATE"), -1);
  EXPECT_EQ(BothWays("late"), -1);
  Make("Late", 6000);
  EXPECT_EQ(Found("LATE"), 6000);
  EXPECT_EQ(BothWays("late"), 6000);
  ASSERT_TRUE(CommitTransaction(file));
  EXPECT_EQ(BothWays("lAtE"), 6000);
}

}  // namespace
