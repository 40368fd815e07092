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

TEST(TempRecordFile, NullFilesAreIgnored) {
  EXPECT_EQ(0, TempRecordFileCount(nullptr));
  EXPECT_EQ(nullptr, TempRecordFileNewRecord(nullptr));
  EXPECT_EQ(nullptr, TempRecordFileSeek(nullptr, 0));
  EXPECT_EQ(nullptr, TempRecordFileData(nullptr));
  TempRecordFileDispose(nullptr);
}

}  // namespace
