// The temporary record file: numbered records of any length, read back by
// number.
#include <gtest/gtest.h>

#include <string>

#include "database/store/TempRecordFile.h"
#include "support/streams/DataFile.h"

namespace {

std::string ReadAt(TempRecordFile* file, int32_t i, int32_t n) {
  DataFile* in = TempRecordFileSeek(file, i);
  if (!in) return "(none)";
  std::string bytes((size_t)n, '\0');
  int32_t actual = 0;
  in->Read(&bytes[0], n, &actual);
  bytes.resize((size_t)actual);
  return bytes;
}

TEST(TempRecordFile, RecordsOfAnyLengthGetConsecutiveNumbers) {
  TempRecordFile* file = TempRecordFileCreate();
  ASSERT_NE(nullptr, file);
  EXPECT_EQ(0, TempRecordFileCount(file));
  EXPECT_EQ(nullptr, TempRecordFileSeek(file, 0));
  const std::string records[] = {"alpha", "", "be", "", "gamma!"};
  int32_t expected = 0;
  for (const std::string& r : records) {
    DataFile* out = TempRecordFileNewRecord(file);
    ASSERT_NE(nullptr, out);
    if (!r.empty()) ASSERT_TRUE(out->Write(r.data(), (int32_t)r.size()));
  }
  EXPECT_EQ(5, TempRecordFileCount(file));
  for (int32_t i = 0; i < 5; ++i) {
    EXPECT_EQ(expected, TempRecordFileOffset(file, i)) << i;
    expected += (int32_t)records[i].size();
  }
  EXPECT_EQ("gamma!", ReadAt(file, 4, 6));
  EXPECT_EQ("be", ReadAt(file, 2, 2));
  EXPECT_EQ("alpha", ReadAt(file, 0, 5));
  EXPECT_EQ("(none)", ReadAt(file, 5, 1));
  EXPECT_EQ("(none)", ReadAt(file, -1, 1));
  EXPECT_EQ(0, TempRecordFileOffset(file, 9));

  // A record discarded is not counted; the next takes its number.
  TempRecordFileNewRecord(file)->Write("zz", 2);
  TempRecordFileDiscardLast(file);
  EXPECT_EQ(5, TempRecordFileCount(file));
  TempRecordFileNewRecord(file)->Write("last", 4);
  EXPECT_EQ("last", ReadAt(file, 5, 4));
  TempRecordFileDispose(file);
}

// Bytes written in blocks and numbered afterwards in another order, more
// numbers than one write of the index gathers, then records appended
// whole after them: each number finds its record.
TEST(TempRecordFile, BlocksNumberedLaterInAnyOrder) {
  TempRecordFile* file = TempRecordFileCreate();
  ASSERT_NE(nullptr, file);
  std::string block;
  for (int i = 0; i < 10000; i++) block += (char)('a' + i % 26);
  EXPECT_EQ(0, TempRecordFileAppendBytes(file, block.data(), 6000));
  EXPECT_EQ(6000, TempRecordFileAppendBytes(file, block.data() + 6000, 4000));
  for (int32_t i = 9999; i >= 0; i--) ASSERT_TRUE(TempRecordFileAddRecord(file, i));
  char byte = 0;
  EXPECT_TRUE(TempRecordFileReadAt(file, 27, &byte, 1));
  EXPECT_EQ('b', byte);
  char two[2];
  EXPECT_FALSE(TempRecordFileReadAt(file, 9999, two, 2));  // one byte is left there
  ASSERT_TRUE(TempRecordFileAppend(file, "new", 3));
  ASSERT_TRUE(TempRecordFileAppend(file, "er", 2));
  TempRecordFileAddRecord(file, 2);
  ASSERT_TRUE(TempRecordFileAppend(file, "last", 4));
  EXPECT_EQ(10004, TempRecordFileCount(file));
  EXPECT_EQ(std::string(1, block[9999]), ReadAt(file, 0, 1));
  EXPECT_EQ(std::string(1, block[0]), ReadAt(file, 9999, 1));
  EXPECT_EQ(std::string(1, block[5000]), ReadAt(file, 4999, 1));
  EXPECT_EQ("new", ReadAt(file, 10000, 3));
  EXPECT_EQ("er", ReadAt(file, 10001, 2));
  EXPECT_EQ("c", ReadAt(file, 10002, 1));
  EXPECT_EQ("last", ReadAt(file, 10003, 4));
  // A number given up before it reached the index file is forgotten.
  TempRecordFileAddRecord(file, 7);
  TempRecordFileDiscardLast(file);
  EXPECT_EQ(10004, TempRecordFileCount(file));
  EXPECT_EQ("last", ReadAt(file, 10003, 4));
  TempRecordFileDispose(file);
}

TEST(TempRecordFile, NullFilesAreIgnored) {
  EXPECT_EQ(0, TempRecordFileCount(nullptr));
  EXPECT_EQ(nullptr, TempRecordFileNewRecord(nullptr));
  EXPECT_EQ(nullptr, TempRecordFileSeek(nullptr, 0));
  EXPECT_EQ(nullptr, TempRecordFileData(nullptr));
  TempRecordFileDispose(nullptr);
}

}  // namespace
