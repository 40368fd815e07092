// The readers of what comes from a database file: keys and their order,
// the column entries of rows, BLOB records and their chains, the block
// checks, and files damaged in the ways that once led readers astray.
#include <gtest/gtest.h>

#include <math.h>

#include <functional>
#include <map>
#include <set>

#include "database/StoreSamples.h"
#include "database/store/BlockCheck.h"

using namespace dbtest;

namespace {

// Builds a row holding just this value and returns the key taken over its one column. Comparing
// two such keys therefore tests how a single field is encoded, with no other column to hide a
// wrong order.
std::string KeyOfValue(const Value& v) {
  std::string row = Row({v});
  std::string key;
  uint8_t column = v.column;
  EXPECT_TRUE(qndb::RecordKey(QN_DB_TAG_ROWS, (const uint8_t*)row.data(), (uint32_t)row.size(),
                              &column, 1, &key));
  return key;
}

// Each pair is compared both ways, so the result must flip its sign when the arguments swap. The
// pair 80 and 7F fails if bytes are compared as signed, and the strings with a zero byte fail if
// the comparison stops at a terminator instead of using the length.
TEST(Keys, CompareAsUnsignedBytesWithPrefixesFirst) {
  struct Case {
    std::string a, b;
    int order;
  };
  Case cases[] = {{"", "", 0},          {"", std::string("\0", 1), -1},       {"a", "b", -1},
                  {"\x80", "\x7F", 1},  {"ab", "a", 1},       {"abc", "abd", -1},
                  {"same", "same", 0}, {std::string("a\0", 2), "a", 1}};
  for (const Case& c : cases) {
    EXPECT_EQ(qndb::CompareKeys(c.a, c.b), c.order) << qndb::CompareKeys(c.a, c.b);
    EXPECT_EQ(qndb::CompareKeys(c.b, c.a), -c.order);
  }
  // The empty prefix matches any key, a key is its own prefix, and a prefix longer than the key
  // does not match.
  auto prefix = [](const std::string& key, const std::string& p) {
    return qndb::KeyHasPrefix((const uint8_t*)key.data(), (uint32_t)key.size(),
                              (const uint8_t*)p.data(), (uint32_t)p.size());
  };
  EXPECT_TRUE(prefix("abc", ""));
  EXPECT_TRUE(prefix("abc", "ab"));
  EXPECT_TRUE(prefix("abc", "abc"));
  EXPECT_FALSE(prefix("ab", "abc"));
  EXPECT_FALSE(prefix("abc", "b"));
}

// A seek compares its key with records without building their keys: the
// order must be the one of the built keys, for every kind of field, for
// keys that end inside a field, and rows whose key cannot be read fail.
TEST(Keys, ComparingWithARecordAgreesWithItsBuiltKey) {
  // The rows cover a missing first column, a missing second one, an empty text, each kind of
  // number, and entries stored with column 2 ahead of column 1. The key follows the order of
  // keyColumns, not the order in which the row stores its entries.
  std::vector<std::string> rows = {
      Row({Int(1, -5), Text(2, "abc")}), Row({Int(1, 7), Text(2, "Abc")}),
      Row({Int(1, 7), Text(2, "abd")}),  Row({Int(1, 7)}),
      Row({Text(2, "")}),                Row({Small(1, 3), Double(2, -2.5)}),
      Row({Float(1, 1.5f), Double(2, 4)}), Row({Text(2, "ab"), Int(1, 7)}),
  };
  std::string keyColumns = Columns({1, 2});
  std::vector<std::string> keys = {"", std::string("\0", 1), std::string("\x01", 1)};
  for (const std::string& row : rows) {
    std::string key;
    ASSERT_TRUE(qndb::RecordKey(QN_DB_TAG_ROWS, (const uint8_t*)row.data(), (uint32_t)row.size(),
                                (const uint8_t*)keyColumns.data(), 2, &key));
    // The key itself, its prefixes, and keys just above and below it.
    for (size_t n = 0; n <= key.size(); ++n) keys.push_back(key.substr(0, n));
    keys.push_back(key + std::string("\0", 1));
    // The last byte is changed modulo 256. A row without column 2 has a key ending in 00, so its
    // "below" ends in FF and really sorts above. That does no harm, since the loop below asks only
    // that the two ways of comparing agree. The key has at least one byte per column, so back() is
    // valid.
    std::string above = key, below = key;
    above.back() = (char)((uint8_t)above.back() + 1);
    below.back() = (char)((uint8_t)below.back() - 1);
    keys.push_back(above);
    keys.push_back(below);
  }
  // Every key is tried against every row, not just the row it came from, and with the key cut to
  // 0, 1 or 2 columns.
  for (const std::string& row : rows)
    for (uint32_t count : {0u, 1u, 2u}) {
      std::string built;
      ASSERT_TRUE(qndb::RecordKey(QN_DB_TAG_ROWS, (const uint8_t*)row.data(),
                                  (uint32_t)row.size(), (const uint8_t*)keyColumns.data(), count,
                                  &built));
      for (const std::string& key : keys) {
        // 9 is no result of a comparison, so a call that returns true without setting the order
        // fails the check below.
        int order = 9;
        ASSERT_TRUE(qndb::CompareKeyWithRecord((const uint8_t*)key.data(), (uint32_t)key.size(),
                                               QN_DB_TAG_ROWS, (const uint8_t*)row.data(),
                                               (uint32_t)row.size(),
                                               (const uint8_t*)keyColumns.data(), count, &order));
        EXPECT_EQ(order, qndb::CompareKeys(key, built)) << count << " " << key.size();
      }
    }
  // A key column whose entry runs past the row's end, and an unknown type.
  std::string cut = Row({Int(1, 1), Text(2, "abc")});
  cut.resize(cut.size() - 2);
  std::string unknown = Row({Int(1, 1)});
  // An entry is its column number, then its type, then the value, so one byte past the row's head
  // is the type of the first entry.
  unknown[QN_DB_ROW_RECORD_LENGTH + 1] = 99;
  for (const std::string& row : {cut, unknown}) {
    int order;
    std::string built;
    // A present column's field starts with 01, so the key 02 is already above it at the first
    // byte. The comparison must still succeed or fail exactly as building the whole key does, and
    // may not report an order early for a row whose later column is unreadable. The order itself
    // is not looked at here.
    EXPECT_EQ(qndb::CompareKeyWithRecord((const uint8_t*)"\x02", 1, QN_DB_TAG_ROWS,
                                         (const uint8_t*)row.data(), (uint32_t)row.size(),
                                         (const uint8_t*)keyColumns.data(), 2, &order),
              qndb::RecordKey(QN_DB_TAG_ROWS, (const uint8_t*)row.data(), (uint32_t)row.size(),
                              (const uint8_t*)keyColumns.data(), 2, &built));
  }
}

TEST(Keys, TheCollationIsAPermutationWithCapitalsBeforeSmallLetters) {
  // 256 distinct values of one byte can only be all of them, so no two characters share a weight
  // and texts that differ cannot get equal keys through the table.
  std::set<uint8_t> weights(qndbCollationTable, qndbCollationTable + 256);
  EXPECT_EQ(weights.size(), 256u);
  // The letters must interleave as A, a, B, b and so on to Z, z. Adding 32 turns an ASCII capital
  // into its small letter.
  for (char c = 'A'; c <= 'Z'; ++c) {
    uint8_t upper = qndbCollationTable[(uint8_t)c], lower = qndbCollationTable[(uint8_t)(c + 32)];
    EXPECT_LT(upper, lower) << c;
    if (c < 'Z') EXPECT_LT(lower, qndbCollationTable[(uint8_t)(c + 1)]) << c;
  }
}

// Keys are compared as unsigned bytes, so the encoding itself has to put negative numbers below
// positive ones and the high byte first. The step from 255 to 256 catches a low byte stored first,
// and the steps through 0 catch a sign bit left as it is.
TEST(Keys, FieldsKeepTheOrderOfTheirValues) {
  // Each list ascends; the keys of neighbours must ascend too.
  std::vector<std::vector<Value>> lists = {
      {Small(1, -300), Small(1, -1), Small(1, 0), Small(1, 1), Small(1, 300)},
      {Int(1, INT32_MIN), Int(1, -1), Int(1, 0), Int(1, 255), Int(1, 256), Int(1, INT32_MAX)},
      {Float(1, -INFINITY), Float(1, -1.5f), Float(1, -1e-30f), Float(1, 0), Float(1, 1e-30f),
       Float(1, 1.5f), Float(1, INFINITY)},
      {Double(1, -INFINITY), Double(1, -2), Double(1, -1), Double(1, 0), Double(1, 1),
       Double(1, 2), Double(1, INFINITY)},
      {Text(1, ""), Text(1, "Z"), Text(1, "z"), Text(1, "zz")},
  };
  for (const auto& list : lists) {
    for (size_t i = 1; i < list.size(); ++i)
      EXPECT_LT(qndb::CompareKeys(KeyOfValue(list[i - 1]), KeyOfValue(list[i])), 0) << i;
  }
  // A missing column sorts first; fields follow one another.
  std::string row = Row({Int(2, 1)});
  std::string key;
  uint8_t columns[] = {1, 2};
  ASSERT_TRUE(qndb::RecordKey(QN_DB_TAG_ROWS, (const uint8_t*)row.data(), (uint32_t)row.size(),
                              columns, 2, &key));
  EXPECT_EQ(key, std::string("\0\1\x80\0\0\1", 6));
}

TEST(RowRecord, EntriesAreReadWithinTheRecord) {
  struct Case {
    const char* what;
    std::string entries;  // after the id
    int count;            // entries read before the end or the damage
    bool damaged;
  };
  // Type 3 is followed by four bytes, type 5 by a four-byte big-endian length and the text, type
  // 12 by one byte. In the case near 4 GB the text starts at byte 16 of the row, and 16 + FFFFFFF0
  // is 0 in 32 bits, so a bounds check that adds the two would let it through.
  Case cases[] = {
      {"none", "", 0, false},
      {"integer and text", std::string("\1\3\0\0\0\7\2\5\0\0\0\2hi", 14), 2, false},
      {"cut integer", std::string("\1\3\0\0", 4), 0, true},
      {"text longer than the row", std::string("\1\5\0\0\0\x09hi", 8), 0, true},
      {"text length near 4 GB", std::string("\1\5\xFF\xFF\xFF\xF0hi", 8), 0, true},
      {"unknown type", std::string("\1\3\0\0\0\7\2\x63\0", 9), 1, true},
      {"one lone byte", std::string("\1\3\0\0\0\7\2", 7), 1, true},
      {"boolean", std::string("\4\x0C\1", 3), 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string row(QN_DB_ROW_RECORD_LENGTH, '\0');
    row += c.entries;
    qndb::RowReader reader((const uint8_t*)row.data(), (uint32_t)row.size());
    qndb::ColumnEntry e;
    int n = 0;
    // Next returns false at the end of the row and at damage alike; only Damaged, asked after the
    // loop, tells which it was. Entries ahead of the damage are still handed out, hence the count
    // of 1 in two damaged cases.
    while (reader.Next(&e)) {
      EXPECT_LE(e.value + e.length, (const uint8_t*)row.data() + row.size());
      n++;
    }
    EXPECT_EQ(n, c.count);
    EXPECT_EQ(reader.Damaged(), c.damaged);
  }
}

// BLOB records kept in a map by id, so that a test can build chains of any shape, broken ones
// included, and have them read through the same callback interface as a table's. Data and List
// make the two kinds of record through Add, which picks the id; Put writes a record under a chosen
// id and replaces one already there.
class BlobStore {
 public:
  uint32_t Data(const std::string& bytes) { return Add(0, bytes); }
  // A list's body is one pair of 32-bit numbers for each piece, its id and a length. The length is
  // 4000 whatever the piece really holds, and the test below expects pieces of a few bytes to read
  // all the same.
  uint32_t List(const std::vector<uint32_t>& ids) {
    std::string pairs;
    for (uint32_t id : ids) pairs += Big32(id) + Big32(4000);
    return Add(1, pairs);
  }
  // Ids count up from 1, so the tests use 100 and above for the records they place by hand.
  uint32_t Add(uint32_t kind, const std::string& body) {
    uint32_t id = mNext++;
    Put(id, kind, body);
    return id;
  }
  // Writes a head of 20 bytes with the id at 6 and the kind at 16, then the body. The record's
  // length goes in last because it counts the body: "one" gives 23. It is stored in 16 bits, which
  // limits the body a test may pass.
  void Put(uint32_t id, uint32_t kind, const std::string& body) {
    std::string r(20, '\0');
    qndb::Store32((uint8_t*)&r[6], id);
    r[10] = 1;
    r[11] = 14;
    qndb::Store32((uint8_t*)&r[16], kind);
    r += body;
    qndb::Store16((uint8_t*)&r[0], (uint16_t)r.size());
    r[2] = 'A';
    records[id] = r;
  }
  // The callback looks ids up when it is called, so it sees records added after it was made, but
  // it holds a pointer to this store and must not outlive it. An id that is not there returns
  // false.
  qndb::BlobFetch Fetch() {
    return [this](uint32_t id, std::string* out) {
      auto found = records.find(id);
      if (found == records.end()) return false;
      *out = found->second;
      return true;
    };
  }
  std::map<uint32_t, std::string> records;

 private:
  uint32_t mNext = 1;
};

TEST(BlobRecord, ChainsAreReadInOrderAndDamagedOnesRefused) {
  TempFolder folder;
  std::string path = folder.File("blobs.db");
  qndbFile* file = CreateDatabaseFileImage(string(path.c_str()));
  ASSERT_TRUE(CreateTableTree(file, string("sys$blob"), nullptr));
  struct Size {
    size_t bytes;
    size_t records;  // data and list records it takes
  };
  // 4000 bytes fit one record, while 4001 take two data records and a list. 2000001 bytes make 501
  // pieces, which leaves two of the 503 records for lists, so this size also covers a chain whose
  // pieces need more than one list.
  for (Size s : {Size{0, 1}, Size{4000, 1}, Size{4001, 3}, Size{2000001, 503}}) {
    std::string bytes;
    // The second term makes each piece of 4000 bytes start 97 higher than the one before, modulo
    // 256, so pieces repeat only after 256. Without it the step is 96 and they repeat after 8, and
    // some swapped pieces would go unnoticed.
    for (size_t i = 0; i < s.bytes; ++i) bytes.push_back((char)(i * 31 + i / 4000));
    std::vector<std::string> before, after;
    ASSERT_TRUE(ReadRows(file, "sys$blob", "", &before));
    uint32_t id;
    ASSERT_TRUE(WriteBlob(file, "sys$blob", bytes, &id));
    ASSERT_TRUE(ReadRows(file, "sys$blob", "", &after));
    EXPECT_EQ(after.size() - before.size(), s.records) << s.bytes;
    std::string read;
    ASSERT_EQ(qndb::ReadBlobChain(BlobFetchOf(file, "sys$blob"), id, &read), qndb::BlobRead::kRead);
    // Compared as a bool so that a failure prints the size and not two strings of up to two
    // million bytes.
    EXPECT_TRUE(read == bytes) << s.bytes;
  }
  EXPECT_TRUE(CloseDatabaseFile(file));

  BlobStore store;
  std::string bytes;
  uint32_t a = store.Data("one"), b = store.Data("two");
  uint32_t list = store.List({a, b});
  // A list may name another list. The inner one has to be read in full before the piece that
  // follows it, or the text would come out in another order.
  uint32_t outer = store.List({list, store.Data("three")});
  EXPECT_EQ(qndb::ReadBlobChain(store.Fetch(), outer, &bytes), qndb::BlobRead::kRead);
  EXPECT_EQ(bytes, "onetwothree");
  EXPECT_EQ(qndb::ReadBlobChain(store.Fetch(), 999, &bytes), qndb::BlobRead::kMissing);
  // The first piece can be read, yet the chain as a whole counts as missing. An absent record is
  // reported apart from a damaged one.
  uint32_t missingPiece = store.List({a, 999});
  EXPECT_EQ(qndb::ReadBlobChain(store.Fetch(), missingPiece, &bytes), qndb::BlobRead::kMissing);
  // A list naming itself, two lists naming each other, a piece twice.
  uint32_t self = 100;
  store.Put(self, 1, Big32(self) + Big32(0));
  store.Put(200, 1, Big32(201) + Big32(0));
  store.Put(201, 1, Big32(200) + Big32(0));
  // This is no loop, and following it would end with "oneone". It is refused all the same: a
  // record may turn up only once in a chain.
  uint32_t twice = store.List({a, a});
  for (uint32_t id : {self, 200u, twice})
    EXPECT_EQ(qndb::ReadBlobChain(store.Fetch(), id, &bytes), qndb::BlobRead::kDamaged) << id;
  // Records of another kind, of partial pairs, or too short.
  store.Put(300, 2, "x");
  // Seven bytes are less than one pair of eight.
  store.Put(301, 1, "1234567");
  // Placed in the map directly, since Put writes at least the 20-byte head. This record is 10
  // bytes long, says so itself, and carries its id 302 as 01 2E, so only the kind and body are
  // lacking.
  store.records[302] = std::string("\0\x0A\x41\0\0\0\0\0\1\x2E", 10);
  for (uint32_t id : {300u, 301u, 302u})
    EXPECT_EQ(qndb::ReadBlobChain(store.Fetch(), id, &bytes), qndb::BlobRead::kDamaged) << id;
}

TEST(BlockCheck, BlocksWhoseRecordsDoNotTileAreRefused) {
  uint8_t block[QN_DB_BLOCK_SIZE] = {};
  auto tag = [&](uint32_t t) { qndb::Store32(block, t); };
  // Copies a record into the data area, at an offset counted from the end of the block's head.
  auto put = [&](uint32_t at, const std::string& record) {
    memcpy(qndb::BlockData(block) + at, record.data(), record.size());
  };
  std::string row = Row({Int(1, 5)});  // 16 bytes
  // An index record without a key: length 12, status A, and the child's block number in bytes 8 to
  // 11, here 0.
  std::string index(12, '\0');
  qndb::Store16((uint8_t*)&index[0], 12);
  index[2] = 'A';
  struct Case {
    const char* what;
    uint32_t tag;
    uint32_t used;
    std::function<void()> fill;
    bool good;
  };
  // The records must fill the used bytes exactly, one after the other. A block of 8192 bytes has
  // an 18-byte head, so 8174 is the largest used count and 8175 is one too many. With 20 bytes
  // used, the second row starts at 16 and ends at 32; with 19, three bytes are left for a head. A
  // length of 0 would keep a walk on the same record.
  Case cases[] = {
      {"empty leaf", QN_DB_TAG_ROWS, 0, [] {}, true},
      {"two rows", QN_DB_TAG_ROWS, 32, [&] { put(0, row), put(16, row); }, true},
      {"unknown tag", 0x12345678, 0, [] {}, false},
      {"used past the data area", QN_DB_TAG_ROWS, 8175, [] {}, false},
      {"a record of length 0", QN_DB_TAG_ROWS, 16, [] {}, false},
      {"a record past the used bytes", QN_DB_TAG_ROWS, 20, [&] { put(0, row), put(16, row); },
       false},
      {"a head cut by the used count", QN_DB_TAG_ROWS, 19, [&] { put(0, row); }, false},
      {"status X", QN_DB_TAG_ROWS, 16,
       [&] {
         put(0, row);
         qndb::BlockData(block)[2] = 'X';
       },
       false},
      {"index child inside the file", QN_DB_TAG_INDEX, 12, [&] { put(0, index); }, true},
      {"index child past the file", QN_DB_TAG_INDEX, 12,
       [&] {
         put(0, index);
         // The check below is told that the file has 3 blocks, so children 0 to 2 are inside and 3
         // is the first one past it.
         qndb::Store32(qndb::BlockData(block) + 8, 3);
       },
       false},
      {"index record too short", QN_DB_TAG_INDEX, 10,
       [&] {
         put(0, index);
         // Length and used count agree at 10, so the record does tile; it is refused because the
         // child number needs bytes 8 to 11.
         qndb::Store16(qndb::BlockData(block), 10);
       },
       false},
      {"directory name length wrong", QN_DB_TAG_DIRECTORY, 20,
       [&] {
         std::string d(20, '\0');
         qndb::Store16((uint8_t*)&d[0], 20);
         d[2] = 'A';
         // The name starts at byte 18 of a 20-byte record, which leaves room for 2 bytes where the
         // length says 3.
         qndb::Store32((uint8_t*)&d[14], 3);
         put(0, d);
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // One block serves all cases, so it is cleared first; the fill functions write into it through
    // a reference and must run after that.
    memset(block, 0, sizeof block);
    tag(c.tag);
    qndb::SetBlockUsed(block, c.used);
    c.fill();
    EXPECT_EQ(qndb::CheckBlock(block, 3), c.good);
  }
}

// A record's stamp keeps 24 bits of its transaction number, so 0x1000005 and 0x2000005 both read
// as 5. The first row is a deletion stamped 3 and goes. The second is a deletion that might belong
// to the current transaction, which could still undo it, so it stays, as do the two live rows
// whatever their stamps.
TEST(BlockCheck, LoadedBlocksLoseOnlyDeletionsOfEndedTransactions) {
  uint8_t block[QN_DB_BLOCK_SIZE] = {};
  qndb::Store32(block, QN_DB_TAG_ROWS);
  std::string rows;
  // Deleted in transactions 3 and 0x1000005 (stamp 5) and live ones.
  uint32_t stamps[] = {3, 0x1000005, 7, 0x1000005};
  char statuses[] = {'D', 'D', 'A', 'A'};
  for (int i = 0; i < 4; ++i) {
    std::string r = Row({Int(1, i)});
    qndb::StampRecord((uint8_t*)&r[0], statuses[i], stamps[i]);
    rows += r;
  }
  memcpy(qndb::BlockData(block), rows.data(), rows.size());
  qndb::SetBlockUsed(block, (uint32_t)rows.size());
  // The current transaction is 5 past the 24 bits: its deletion stays.
  EXPECT_TRUE(qndb::CompactOnLoad(block, 0x2000005));
  // Three of the four rows of 16 bytes are left, moved together so that the block still tiles, and
  // the row with value 1 is now the first.
  EXPECT_EQ(qndb::BlockUsed(block), 48);
  EXPECT_TRUE(qndb::CheckBlock(block, 1));
  EXPECT_EQ(IntColumn(std::string((const char*)qndb::BlockData(block), 16), 1), 1);
  // With nothing left to drop, a second pass reports no change.
  EXPECT_FALSE(qndb::CompactOnLoad(block, 0x2000005));
}

// Files damaged in one place each: opening and walking gives an error or
// a shorter walk, never a fault or a loop.
TEST(DamagedFile, EachDamageEndsInAnErrorOrAShorterWalk) {
  TempFolder folder;
  std::string path = folder.File("sample.db");
  ASSERT_TRUE(BuildSampleDatabase(path, 300));
  std::string sample = ReadFileBytes(path);
  // The file is a head of 64 bytes followed by blocks of 8192.
  uint32_t blocks = (uint32_t)(sample.size() - 64) / QN_DB_BLOCK_SIZE;
  std::vector<uint32_t> indexBlocks;
  for (uint32_t n = 0; n < blocks; ++n)
    if (qndb::BlockTag((const uint8_t*)sample.data() + 64 + n * 8192) == QN_DB_TAG_INDEX)
      indexBlocks.push_back(n);
  ASSERT_GE(indexBlocks.size(), 2u);
  auto at = [&](uint32_t n) { return (size_t)64 + n * 8192; };
  uint32_t index = indexBlocks[0];
  uint32_t child = qndb::IndexChild((const uint8_t*)sample.data() + at(index) + 18);
  // Two leaves of rows of different trees (their owners differ), each one
  // that a split made (not its tree's first).
  auto owner = [&](uint32_t n) { return qndb::BlockOwner((const uint8_t*)sample.data() + at(n)); };
  // 0 stands for not found. It cannot be a leaf of rows here, because block 0 is the directory's
  // root, which is also why the searches start at 1.
  uint32_t leafA = 0, leafB = 0;
  for (uint32_t n = 1; n < blocks; ++n) {
    if (qndb::BlockTag((const uint8_t*)sample.data() + at(n)) != QN_DB_TAG_ROWS || owner(n) == n)
      continue;
    if (!leafA) leafA = n;
    else if (!leafB && owner(n) != owner(leafA)) leafB = n;
  }
  ASSERT_TRUE(leafA && leafB);
  // Another leaf of leafA's tree, which carries the same owner.
  uint32_t leafC = 0;
  for (uint32_t n = 1; n < blocks && !leafC; ++n)
    if (n != leafA && qndb::BlockTag((const uint8_t*)sample.data() + at(n)) == QN_DB_TAG_ROWS &&
        owner(n) == owner(leafA))
      leafC = n;
  ASSERT_TRUE(leafC);
  struct Case {
    const char* what;
    std::function<void(std::string*)> damage;
  };
  Case cases[] = {
      {"an index naming its own block",
       [&](std::string* b) { qndb::Store32((uint8_t*)&(*b)[at(index) + 18 + 8], index); }},
      {"all children of an index the same", [&](std::string* b) {
         uint8_t* data = (uint8_t*)&(*b)[at(index) + 18];
         // data points past the block's 18-byte head, so stepping back 18 gives the block. The
         // walk can rely on the record lengths because only the child numbers at offset 8 change.
         uint32_t used = qndb::BlockUsed(data - 18);
         for (uint32_t o = 0; o < used; o += qndb::RecordLength(data + o))
           qndb::Store32(data + o + 8, child);
       }},
      {"a child turned into a directory leaf",
       [&](std::string* b) { qndb::Store32((uint8_t*)&(*b)[at(child)], QN_DB_TAG_DIRECTORY); }},
      {"a used count of 8175", [&](std::string* b) { qndb::Store16((uint8_t*)&(*b)[at(child) + 16], 8175); }},
      {"a record length of 0", [&](std::string* b) { qndb::Store16((uint8_t*)&(*b)[at(child) + 18], 0); }},
      // The owner fields tell the blocks of one tree from another's.
      {"a leaf of another tree copied over one",
       [&](std::string* b) { b->replace(at(leafA), 8192, sample.substr(at(leafB), 8192)); }},
      {"leaves of two trees swapped", [&](std::string* b) {
         // Both halves of the swap are copied from the untouched sample. Reading the second from b
         // would fetch the leaf just written over the first, and the blocks would end up the same.
         b->replace(at(leafA), 8192, sample.substr(at(leafB), 8192));
         b->replace(at(leafB), 8192, sample.substr(at(leafA), 8192));
       }},
      // Within one tree, by the key order of its rows from leaf to leaf.
      {"a leaf copied over another of its own tree",
       [&](std::string* b) { b->replace(at(leafC), 8192, sample.substr(at(leafA), 8192)); }},
      {"two leaves of one tree swapped", [&](std::string* b) {
         b->replace(at(leafA), 8192, sample.substr(at(leafC), 8192));
         b->replace(at(leafC), 8192, sample.substr(at(leafA), 8192));
       }},
      {"a leaf's owner another tree's",
       [&](std::string* b) { qndb::Store32((uint8_t*)&(*b)[at(leafA) + 4], owner(leafB)); }},
      {"the directory root's owner another block",
       [&](std::string* b) { qndb::Store32((uint8_t*)&(*b)[at(0) + 4], leafA); }},
      {"a table root past the file", [&](std::string* b) {
         // Block 0's first directory record holds its table's root block at offset 10.
         qndb::Store32((uint8_t*)&(*b)[at(0) + 18 + 10], 0x7FFFFFFF);
       }},
      {"the last block cut short", [&](std::string* b) { b->resize(b->size() - 100); }},
      {"a key column's type unknown", [&](std::string* b) {
         // The first row of the first leaf of "people" (column 1 then 2).
         for (uint32_t n = 0; n < blocks; ++n) {
           // Row entries start at offset 10 of the record and an integer entry takes 6 bytes, so
           // the second entry has its column number at 16 and its type at 17.
           uint8_t* blk = (uint8_t*)&(*b)[at(n)];
           if (qndb::BlockTag(blk) == QN_DB_TAG_ROWS && qndb::BlockUsed(blk) > 0 &&
               blk[18 + 10] == 1 && blk[18 + 16] == 2) {
             blk[18 + 17] = 0x63;
             break;
           }
         }
       }},
  };
  // Every case starts from a new copy of the sample, so no damage carries over. Opening may
  // already refuse the file, and then must give an error code; if it opens, the walk must fail and
  // leave kStoreDamaged as the file's error.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string bytes = sample;
    c.damage(&bytes);
    std::string copy = folder.File("damaged.db");
    ASSERT_TRUE(WriteFileBytes(copy, bytes));
    qndbStoreError error;
    qndbFile* file = OpenDatabaseFile(string(copy.c_str()), &error);
    if (!file) {
      EXPECT_NE(error.code, 0);
      continue;
    }
    bool failed = false;
    long seen = WalkDatabase(file, &failed);
    EXPECT_TRUE(failed) << seen;
    EXPECT_EQ(StoreError(file).code, kStoreDamaged) << StoreError(file).message;
    // Changes still work where the file is sound, or fail with an error.
    if (!AddRow(file, "log", "", Row({Int(1, 1)}), false)) EXPECT_NE(StoreError(file).code, 0);
    // Closed before the next case writes its own bytes under the same name.
    CloseDatabaseFile(file);
  }
}

}  // namespace
