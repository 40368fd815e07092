// What a walk over a table larger than the block cache leaves cached: the
// blocks other work uses stay, the walk's own go first, and the walk still
// reads every row with the cache held to its bound.
#include <gtest/gtest.h>

#include <set>

#include "database/StoreSamples.h"

using namespace dbtest;

namespace {

const std::string kKey = Columns({1});

std::set<uint32_t> CachedBlocks(qndbFile* file) {
  std::set<uint32_t> cached;
  for (uint32_t n = 0; n < file->blockCount; n++)
    if (qndb::FindEntry(file, n)) cached.insert(n);
  return cached;
}

// Walks the whole table as the engine does, the cache trimmed between
// rows (as between engine calls); the rows read, or -1.
int WalkTable(qndbFile* file, const char* table) {
  qndbTree* tree = FindTableTree(file, string(table), nullptr, (const uint8_t*)kKey.data(), 1);
  if (!tree) return -1;
  int rows = 0;
  while (tree->StepMatching()) {
    rows++;
    if (!TrimBlockCache(file)) break;
  }
  bool ok = !tree->Failed();
  delete tree;
  return ok ? rows : -1;
}

TEST(CacheWalkTest, WalkLargerThanTheCacheLeavesOtherBlocksCached) {
  TempFolder folder;
  std::string path = folder.File("walk.db");
  qndbFile* file = CreateDatabaseFileImage(string(path.c_str()));
  ASSERT_NE(file, nullptr);
  ASSERT_TRUE(CreateTableTree(file, string("small"), nullptr));
  ASSERT_TRUE(CreateTableTree(file, string("big"), nullptr));
  for (int i = 0; i < 20; i++)
    ASSERT_TRUE(AddRow(file, "small", kKey, Row({Int(1, i), Text(2, "s")}), true));
  // Rising keys: the table's leaves lie one after another in the file.
  for (int i = 0; i < 1500; i++)
    ASSERT_TRUE(AddRow(file, "big", kKey, Row({Int(1, i), Text(2, std::string(300, 'b'))}), true));
  ASSERT_TRUE(CommitTransaction(file));
  ASSERT_TRUE(CloseDatabaseFile(file));

  // Opened anew, with an empty cache far smaller than the big table.
  file = OpenDatabaseFile(string(path.c_str()));
  ASSERT_NE(file, nullptr);
  SetBlockCacheLimit(file, 24);
  std::vector<std::string> rows;
  ASSERT_TRUE(ReadRows(file, "small", kKey, &rows));
  ASSERT_EQ(rows.size(), 20u);
  std::set<uint32_t> inUse = CachedBlocks(file);
  ASSERT_GT(file->blockCount, 2 * 24u);

  for (int pass = 0; pass < 2; pass++) {
    EXPECT_EQ(WalkTable(file, "big"), 1500);
    ASSERT_TRUE(TrimBlockCache(file));
    EXPECT_LE(file->cachedBlocks, 24u);
    std::set<uint32_t> cached = CachedBlocks(file);
    for (uint32_t n : inUse) EXPECT_TRUE(cached.count(n)) << "block " << n << ", pass " << pass;
  }
  ASSERT_TRUE(ReadRows(file, "small", kKey, &rows));
  EXPECT_EQ(rows.size(), 20u);
  EXPECT_TRUE(CloseDatabaseFile(file));
}

}  // namespace
