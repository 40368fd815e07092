// The block layer of virtual volumes: the stored bytes of a new volume and
// its first files, chains of blocks, reuse of freed blocks, seeking, byte
// orders of the versions, and the block map stored and rebuilt.
#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>

#include "VolumeSamples.h"
#include "files/volumes/VFSVolume.h"

namespace {

std::string Be32(uint32_t v) {
  std::string s(4, '\0');
  PutLong(&s, 0, v);
  return s;
}
std::string Be64(double d) {
  std::string s(8, '\0');
  PutDouble(&s, 0, d);
  return s;
}
std::string Header(uint32_t idnum, uint32_t sequence, double length, double next) {
  return "BlkS" + Be32(idnum) + Be32(sequence) + Be64(length) + Be64(next);
}

std::vector<std::tuple<uint32_t, uint32_t, uint32_t>> Sorted(const BlockMap& map) {
  std::vector<std::tuple<uint32_t, uint32_t, uint32_t>> out;
  for (const BlockMap::Entry& e : map.Entries()) out.emplace_back(e.position, e.idnum, e.sequence);
  std::sort(out.begin(), out.end());
  return out;
}

TEST(VFSVolume, NewVolumeAndItsFirstFilesAreTheStoredBytes) {
  FileHandle stream;
  std::unique_ptr<VFSVolume> volume = VFSVolume::Create(&stream, false);
  ASSERT_TRUE(volume && volume->IsValid());
  std::string expected = "VFSv" + Be32(3) + Header(1, 0, 40.0, 0.0) + Be32(2) + Be32(0) + "BlkE";
  ASSERT_EQ(48u, expected.size());
  EXPECT_EQ(expected, StreamBytes(stream));
  EXPECT_EQ(36.0, volume->MetadataDataPosition());

  EXPECT_EQ(2u, volume->NewFile());
  std::string bytes = StreamBytes(stream);
  ASSERT_EQ(48u + 1024u, bytes.size());
  EXPECT_EQ(Header(2, 0, 1024.0, 0.0), bytes.substr(48, 28));
  EXPECT_EQ(std::string(992, '\0'), bytes.substr(48 + 28, 992));
  EXPECT_EQ("BlkE", bytes.substr(48 + 1020, 4));
  EXPECT_EQ(3u, LongAt(bytes, 36));  // the counter moved on

  EXPECT_EQ(3u, volume->NewFile());
  bytes = StreamBytes(stream);
  EXPECT_EQ(48u + 2048u, bytes.size());
  EXPECT_EQ(Header(3, 0, 1024.0, 0.0), bytes.substr(48 + 1024, 28));
}

TEST(VFSVolume, WritingPastABlockChainsTheNextAndReadsBackAfterReopening) {
  FileHandle stream;
  std::string data = SampleData(2500);
  {
    std::unique_ptr<VFSVolume> volume = VFSVolume::Create(&stream, false);
    uint32_t idnum = volume->NewFile();
    int16_t file = volume->OpenFile(idnum);
    ASSERT_GE(file, 0);
    ASSERT_TRUE(volume->WriteFile(file, data.data(), 1000));
    std::string bytes = StreamBytes(stream);
    // 992 bytes fill the first block; the rest goes into a second, sequence 1.
    EXPECT_EQ(Header(idnum, 0, 1024.0, 1072.0), bytes.substr(48, 28));
    EXPECT_EQ(Header(idnum, 1, 1024.0, 0.0), bytes.substr(1072, 28));
    EXPECT_EQ(data.substr(992, 8), bytes.substr(1072 + 28, 8));
    ASSERT_TRUE(volume->WriteFile(file, data.data() + 1000, 1500));
    volume->CloseFile(file);
  }
  std::unique_ptr<VFSVolume> volume = VFSVolume::Open(&stream, false);
  ASSERT_TRUE(volume->IsValid());
  int16_t file = volume->OpenFile(2);
  std::string back(3000, '\0');
  double n = 3000;
  // The chain holds 3 x 992 bytes: asking for more reads them and fails.
  EXPECT_FALSE(volume->ReadFile(file, &n, &back[0]));
  EXPECT_EQ(3.0 * 992, n);
  ASSERT_TRUE(volume->SeekFile(file, 0));
  n = 2500;
  ASSERT_TRUE(volume->ReadFile(file, &n, &back[0]));
  EXPECT_TRUE(data == back.substr(0, 2500));
  EXPECT_TRUE(volume->SeekFile(file, 1500));
  n = 4;
  ASSERT_TRUE(volume->ReadFile(file, &n, &back[0]));
  EXPECT_EQ(data.substr(1500, 4), back.substr(0, 4));
}

TEST(VFSVolume, SeekingStopsAtTheEndOfTheLastBlocksData) {
  FileHandle stream;
  std::unique_ptr<VFSVolume> volume = VFSVolume::Create(&stream, false);
  int16_t file = volume->OpenFile(volume->NewFile());
  EXPECT_TRUE(volume->SeekFile(file, 992));
  EXPECT_FALSE(volume->SeekFile(file, 993));
  EXPECT_FALSE(volume->SeekFile(file, -1));
  EXPECT_TRUE(volume->SeekFile(file, 10));
  double n = -5;
  char c;
  EXPECT_TRUE(volume->ReadFile(file, &n, &c));
  EXPECT_EQ(0.0, n);
  EXPECT_FALSE(volume->SeekFile(99, 0));  // not a handle
}

TEST(VFSVolume, FreedBlocksAreReusedOnlyWithinTheLengthsWorthIt) {
  FileHandle stream;
  std::unique_ptr<VFSVolume> volume = VFSVolume::Create(&stream, false);
  uint32_t first = volume->NewFile();
  int16_t open = volume->OpenFile(first);
  EXPECT_FALSE(volume->DeleteFile(first));  // open files stay
  volume->CloseFile(open);
  EXPECT_FALSE(volume->DeleteFile(1));  // the metadata file is never freed
  ASSERT_TRUE(volume->DeleteFile(first));
  EXPECT_EQ(0u, LongAt(StreamBytes(stream), 48 + 4));
  int32_t length = stream.length;
  uint32_t second = volume->NewFile();
  EXPECT_EQ(first + 1, second);  // idnums are never given twice
  EXPECT_EQ(length, stream.length);
  EXPECT_EQ(Header(second, 0, 1024.0, 0.0), StreamBytes(stream).substr(48, 28));

  for (double odd : {200.0, 20000.0}) {
    volume->mNewBlockLength = odd;
    uint32_t idnum = volume->NewFile();
    ASSERT_NE(0u, idnum);
    ASSERT_TRUE(volume->DeleteFile(idnum));
    volume->mNewBlockLength = 1024;
    length = stream.length;
    volume->NewFile();
    EXPECT_EQ(length + 1024, stream.length) << odd;
  }
}

TEST(VFSVolume, TypedValuesFollowTheVersionsByteOrder) {
  // A version-1 volume, made by hand: little-endian header doubles and
  // little-endian values, no stored map (it is rebuilt on opening).
  auto little = [](double d) { return std::string((const char*)&d, 8); };
  std::string meta = "BlkS" + Be32(1) + Be32(0) + little(40.0) + little(0.0) + Be32(3) + Be32(0) +
                     "BlkE";
  std::string file = "BlkS" + Be32(2) + Be32(0) + little(48.0) + little(0.0) +
                     std::string("\x78\x56\x34\x12", 4) + std::string(12, 'x') + "BlkE";
  std::unique_ptr<FileHandle> stream = StreamOf("VFSv" + Be32(1) + meta + file);
  std::unique_ptr<VFSVolume> volume = VFSVolume::Open(stream.get(), false);
  ASSERT_TRUE(volume->IsValid());
  EXPECT_EQ(1, volume->Version());
  // The two blocks, and the one the rebuilt map was stored in.
  EXPECT_EQ(3u, volume->Map().Entries().size());
  int16_t handle = volume->OpenFile(2);
  uint32_t value = 0;
  ASSERT_TRUE(volume->ReadLong(handle, &value));
  EXPECT_EQ(0x12345678u, value);
  volume->CloseFile(handle);

  FileHandle current;
  std::unique_ptr<VFSVolume> three = VFSVolume::Create(&current, false);
  handle = three->OpenFile(three->NewFile());
  ASSERT_TRUE(three->WriteLong(handle, 0x12345678u) && three->WriteDouble(handle, 1.5) &&
              three->WriteShort(handle, -2));
  std::string bytes = StreamBytes(current);
  EXPECT_EQ(Be32(0x12345678u) + Be64(1.5) + std::string("\xFF\xFE", 2), bytes.substr(48 + 28, 14));
}

TEST(VFSVolume, FlushStoresTheMapAndADamagedMapIsRebuilt) {
  std::string sample = SampleVolume();
  std::unique_ptr<FileHandle> stream = StreamOf(sample);
  std::unique_ptr<VFSVolume> volume = VFSVolume::Open(stream.get(), false);
  ASSERT_TRUE(volume->IsValid());
  auto stored = Sorted(volume->Map());
  EXPECT_GE(stored.size(), 7u);  // root, docs, sub, b, a x 3, the freed block, metadata
  volume.reset();

  size_t magic = sample.find("BMap");
  ASSERT_NE(std::string::npos, magic);
  std::string damaged = sample;
  damaged[magic] = 'X';
  stream = StreamOf(damaged);
  volume = VFSVolume::Open(stream.get(), false);
  ASSERT_TRUE(volume->IsValid());
  EXPECT_EQ(stored, Sorted(volume->Map()));
  // The rebuilt map was stored at once.
  EXPECT_NE(std::string::npos, StreamBytes(*stream).find("BMap"));
  volume->Flush();
  volume.reset();
  volume = VFSVolume::Open(stream.get(), false);
  EXPECT_EQ(stored, Sorted(volume->Map()));
}

TEST(VFSVolume, ARebuiltMapStillReusesEveryFreedBlock) {
  FileHandle stream;
  {
    std::unique_ptr<VFSVolume> volume = VFSVolume::Create(&stream, false);
    uint32_t idnum = volume->NewFile();
    int16_t file = volume->OpenFile(idnum);
    // Three blocks; the stored map takes the first once it is freed.
    ASSERT_TRUE(volume->WriteFile(file, SampleData(2000).data(), 2000));
    volume->CloseFile(file);
    ASSERT_TRUE(volume->DeleteFile(idnum));
  }
  std::string bytes = StreamBytes(stream);
  bytes[bytes.find("BMap")] = 'X';
  std::unique_ptr<FileHandle> damaged = StreamOf(bytes);
  std::unique_ptr<VFSVolume> volume = VFSVolume::Open(damaged.get(), false);
  ASSERT_TRUE(volume->IsValid());
  int32_t length = damaged->length;
  EXPECT_NE(0u, volume->NewFile());
  EXPECT_NE(0u, volume->NewFile());
  EXPECT_EQ(length, damaged->length);
}

TEST(VFSVolume, WhatIsNotAVolumeDoesNotOpen) {
  std::string sample = SampleVolume();
  std::string version4 = sample;
  PutLong(&version4, 4, 4);
  std::string magic = sample;
  magic[0] = 'v';
  std::string metadata = sample;
  PutLong(&metadata, 8 + 4, 5);  // the first block is not the metadata file's
  std::string shortMetadata = sample;
  PutDouble(&shortMetadata, 8 + 12, 36.0);
  for (const std::string& bytes : {version4, magic, metadata, shortMetadata, std::string(),
                                   std::string("VFSv")}) {
    std::unique_ptr<FileHandle> stream = StreamOf(bytes);
    std::unique_ptr<VFSVolume> volume = VFSVolume::Open(stream.get(), false);
    ASSERT_TRUE(volume);
    EXPECT_FALSE(volume->IsValid());
    EXPECT_EQ(0u, volume->NewFile());
    EXPECT_EQ(-1, volume->OpenFile(2));
    volume.reset();
    EXPECT_EQ(bytes, StreamBytes(*stream));  // nothing written
  }
  // An owned stream goes with the volume that refused it.
  VFSVolume::Open(StreamOf(version4).release(), true);
}

}  // namespace
