// An update that keeps its row's key, replaced where the row stands when
// the caller says the key is kept (ReplaceKeepingKey), ends as the full
// path ends (the keys read and compared, the row replaced in place or
// deleted and inserted): the same rows, the same refusals, blocks that
// read back whole.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FailureCapture.h"
#include "database/StoreSamples.h"

using namespace dbtest;

namespace {

class TreeReplaceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    path = folder.File("replace.db");
    file = CreateDatabaseFileImage(string(path.c_str()));
    ASSERT_NE(file, nullptr);
  }
  void TearDown() override {
    if (file) EXPECT_TRUE(CloseDatabaseFile(file));
  }
  qndbTree* Table(const char* name) {
    return FindTableTree(file, string(name), nullptr, (const uint8_t*)key.data(),
                         (uint32_t)key.size());
  }
  // Each row's key and text, in key order.
  std::vector<std::string> Rows(const char* table) {
    std::vector<std::string> rows, shown;
    EXPECT_TRUE(ReadRows(file, table, key, &rows));
    for (const std::string& row : rows)
      shown.push_back(std::to_string(IntColumn(row, 1)) + "|" + TextColumn(row, 2));
    return shown;
  }

  TempFolder folder;
  std::string path;
  qndbFile* file = nullptr;
  const std::string key = Columns({1});
};

TEST_F(TreeReplaceTest, AnUpdateKeepingItsKeyEndsAsTheFullPathEnds) {
  for (const char* name : {"kept", "full"}) {
    ASSERT_TRUE(CreateTableTree(file, string(name), nullptr));
    for (int k = 0; k < 300; k++)
      ASSERT_TRUE(AddRow(file, name, key, Row({Int(1, k), Text(2, std::string(20 + k % 90, 'a'))}),
                         true));
  }
  ASSERT_TRUE(CommitTransaction(file));
  // Rows that grow past their leaf's room, shrink, keep their length; and
  // records the full path refuses (a length that is not the record's, a
  // record too long for any block).
  qndbTree* kept = Table("kept");
  qndbTree* full = Table("full");
  ASSERT_NE(kept, nullptr);
  ASSERT_NE(full, nullptr);
  for (int k = 0; k < 300; k++) {
    ASSERT_TRUE(kept->StepMatching());
    ASSERT_TRUE(full->StepMatching());
    size_t length = k % 3 == 0 ? 400 + k % 700 : k % 3 == 1 ? 5 + k % 7 : 20 + k % 90;
    std::string row = Row({Int(1, k), Text(2, std::string(length, 'b' + k % 20))});
    if (k % 41 == 40) {
      std::string bad = k % 2 ? row + "xx" : Row({Int(1, k), Text(2, std::string(9000, 'c'))});
      SCOPED_TRACE("refused " + std::to_string(k));
      // (A record of the wrong length is the caller's fault: reported.)
      FailureCapture failures;
      EXPECT_FALSE(kept->UpdateCurrent((const uint8_t*)bad.data(), (uint32_t)bad.size(), true,
                                       true));
      int reported = failures.Count("CheckRecord");
      EXPECT_EQ(reported, k % 2);
      EXPECT_FALSE(full->UpdateCurrent((const uint8_t*)bad.data(), (uint32_t)bad.size(), true,
                                       false));
      EXPECT_EQ(failures.Count("CheckRecord"), 2 * reported);
      EXPECT_EQ(StoreError(file).code != 0, true);
      ClearStoreError(file);
      // The walk goes on from a tree found again.
      delete kept;
      delete full;
      kept = Table("kept");
      full = Table("full");
      for (int i = 0; i <= k; i++) {
        ASSERT_TRUE(kept->StepMatching());
        ASSERT_TRUE(full->StepMatching());
      }
      continue;
    }
    SCOPED_TRACE(k);
    ASSERT_TRUE(kept->UpdateCurrent((const uint8_t*)row.data(), (uint32_t)row.size(), true, true));
    ASSERT_TRUE(full->UpdateCurrent((const uint8_t*)row.data(), (uint32_t)row.size(), true, false));
  }
  EXPECT_FALSE(kept->StepMatching());
  EXPECT_FALSE(full->StepMatching());
  delete kept;
  delete full;
  std::vector<std::string> rows = Rows("full");
  ASSERT_EQ(rows.size(), 300u);
  EXPECT_EQ(Rows("kept"), rows);
  // Both read back whole from the file, every block checked as it loads.
  ASSERT_TRUE(CommitTransaction(file));
  ASSERT_TRUE(CloseDatabaseFile(file));
  file = OpenDatabaseFile(string(path.c_str()));
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(Rows("full"), rows);
  EXPECT_EQ(Rows("kept"), rows);
}

}  // namespace
