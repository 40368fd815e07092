// Finding and reading the image behind an executable's own bytes.
#include <gtest/gtest.h>
#include <stdio.h>
#include <unistd.h>

#include "LinkerTestSupport.h"
#include "runtime/image/ImageReader.h"
#include "runtime/image/ImageResources.h"

using namespace linkertest;

namespace {

const Bytes kRuntime(100, 0x7f);  // stands for apprunner's own ELF image

// One block as the file holds it: a 32-bit little-endian size, then the bytes. An empty block is
// still four zero bytes.
Bytes Block(const Bytes& bytes) {
  Bytes b;
  Put32(&b, (uint32_t)bytes.size());
  b.insert(b.end(), bytes.begin(), bytes.end());
  return b;
}

// Lays out runtime, block sequence, sequence length and magic, in that order. The length counts
// the sequence alone, not itself or the magic.
Bytes WithTrailer(const Bytes& sequence) {
  Bytes file = Join({kRuntime, sequence});
  Put32(&file, (uint32_t)sequence.size());
  const char magic[] = QN_IMAGE_MAGIC;
  // The array also holds the literal's terminating zero, so the copy is bounded by the length
  // constant and not by the array's size.
  file.insert(file.end(), magic, magic + QN_IMAGE_MAGIC_LENGTH);
  return file;
}

// The file is a by-value copy that is gone on return, and the stream is closed before that. The
// tests look at the blocks afterwards, so these must hold bytes of their own.
ImageReadStatus Read(Bytes file, ImageBlocks* blocks, std::string* problem) {
  FILE* f = fmemopen(file.data(), file.size(), "rb");
  ImageReadStatus status = ReadAppendedImage(f, blocks, problem);
  fclose(f);
  return status;
}

TEST(ImageReader, ReadsTheSixBlocksAndWhereTheResourcesLie) {
  // A resource row has a 14-byte header, with the type stored lowest byte first and the length at
  // offset 10; the two data bytes follow it.
  Bytes rsrc = {'T', 'X', 'E', 'T', 1, 0, 0, 0, 0, 0, 2, 0, 0, 0, 'h', 'i'};
  Bytes sequence = Join({Block({0xC3}), Block({1, 2}), Block({}), Block({0, 0, 0, 0}),
                         Block(rsrc), Block({})});
  ImageBlocks blocks;
  std::string problem;
  ASSERT_EQ(kImageFound, Read(WithTrailer(sequence), &blocks, &problem)) << problem;
  EXPECT_EQ(1u, blocks.code.size);
  EXPECT_EQ(0xC3, blocks.code.bytes[0]);
  EXPECT_EQ(2u, blocks.data.size);
  EXPECT_EQ(0u, blocks.import.size);
  EXPECT_EQ(4u, blocks.symbols.size);
  EXPECT_EQ(16u, blocks.rsrc.size);
  EXPECT_EQ(0u, blocks.options.size);
  // Runtime, then three blocks with their sizes, the symbols block, and the
  // resource block's own size field.
  uint32_t rsrcAt = 100 + (4 + 1) + (4 + 2) + 4 + (4 + 4) + 4;
  // This comes to 100 + 5 + 6 + 4 + 8 + 4 = 127, the place of the resource bytes themselves, after
  // their size field.
  EXPECT_EQ(rsrcAt, blocks.rsrcFileOffset);

  std::vector<ImageResource> rows;
  ASSERT_TRUE(ParseImageResources(blocks.rsrc.bytes, blocks.rsrc.size, blocks.rsrcFileOffset,
                                  &rows, &problem));
  ASSERT_EQ(1u, rows.size());
  EXPECT_EQ(0x54455854u, rows[0].type);  // 'TEXT'
  // The row's offset is that of its data behind the header: 127 + 14 = 141 in the file.
  EXPECT_EQ(rsrcAt + 14, rows[0].fileOffset);
}

// Code of a damaged image that runs past the end of its code or data block
// must fault, not change whatever the runtime keeps beside the block.
TEST(ImageReaderDeathTest, WritesPastTheCodeAndDataBlocksFault) {
  Bytes data(5000, 1);
  Bytes sequence = Join({Block({0xC3}), Block(data), Block({}), Block({}), Block({}), Block({})});
  ImageBlocks blocks;
  std::string problem;
  ASSERT_EQ(kImageFound, Read(WithTrailer(sequence), &blocks, &problem)) << problem;
  long page = sysconf(_SC_PAGESIZE);
  // Protection works by whole pages, so the first address that must fault is the size rounded up:
  // with 4096-byte pages, 5000 gives 8192. The pointers are volatile so that the compiler keeps
  // the writes.
  volatile uint8_t* dataEnd = blocks.data.bytes + (5000 + page - 1) / page * page;
  volatile uint8_t* codeEnd = blocks.code.bytes + page;
  blocks.data.bytes[4999] = 2;  // the block's own bytes and the rest of its page are its own
  dataEnd[-1] = 3;
  // Each death check runs its write in a child process, so this test goes on and can still release
  // the blocks.
  EXPECT_DEATH(dataEnd[0] = 1, "");
  EXPECT_DEATH(codeEnd[0] = 1, "");
  ReleaseImageBlocks(&blocks);
}

TEST(ImageReader, FilesWithoutTheExactTrailerHaveNoImage) {
  Bytes good = WithTrailer(Join({Block({0xC3}), Block({}), Block({}), Block({}), Block({}),
                                 Block({})}));
  // Near misses of the magic, in letter case or in length: the comparison has to be exact.
  const char* const endings[] = {"dazOzuRud", "DazOzuRuD", "DazOzuRu"};
  for (const char* ending : endings) {
    SCOPED_TRACE(ending);
    // Only the nine bytes of the magic are cut off; the sequence and its length stay, so the
    // ending alone decides the result.
    Bytes file(good.begin(), good.end() - 9);
    file.insert(file.end(), ending, ending + strlen(ending));
    ImageBlocks blocks;
    std::string problem;
    EXPECT_EQ(kImageAbsent, Read(file, &blocks, &problem));
  }
  ImageBlocks blocks;
  std::string problem;
  // A file shorter than the magic itself counts as having no image, not as a damaged one.
  EXPECT_EQ(kImageAbsent, Read(Bytes{'x'}, &blocks, &problem));
}

TEST(ImageReader, ATrailerWithoutRoomForItsLengthIsDamaged) {
  // The magic, but no room for the length before it.
  const std::string magic = std::string("xx") + QN_IMAGE_MAGIC;
  ImageBlocks blocks;
  std::string problem;
  // Only two bytes stand before the magic where the length needs four. Since the magic is there,
  // the status is damaged and not absent.
  EXPECT_EQ(kImageDamaged, Read(Bytes(magic.begin(), magic.end()), &blocks, &problem));
  EXPECT_NE(std::string::npos, problem.find("too short"));
}

TEST(ImageResources, RowsAndOptionRecordsAreSplitAtTheirLengths) {
  Bytes rsrc = {'E', 'V', 'A', 'W', 7, 0, 0, 0, 0, 0, 0, 0, 0, 0,   // length 0
                'T', 'X', 'E', 'T', 9, 1, 0, 0, 0, 0, 1, 0, 0, 0, 'z'};
  std::vector<ImageResource> rows;
  std::string problem;
  ASSERT_TRUE(ParseImageResources(rsrc.data(), (uint32_t)rsrc.size(), 1000, &rows, &problem));
  ASSERT_EQ(2u, rows.size());
  EXPECT_EQ(0x57415645u, rows[0].type);  // 'WAVE'
  EXPECT_EQ(7, rows[0].id);
  EXPECT_EQ(0u, rows[0].length);
  EXPECT_EQ(1014u, rows[0].fileOffset);
  EXPECT_EQ(0x109, rows[1].id);
  EXPECT_EQ(1u, rows[1].length);
  EXPECT_EQ('z', rows[1].data[0]);
  // The first row is a bare header, so the second header starts at 14 and its data at 28, which
  // makes 1028 in the file.
  EXPECT_EQ(1000u + 14 + 14, rows[1].fileOffset);

  Bytes options = {1, 1, 2, 1, 2, 3, 4, 5, 6, 7, 8};  // a 1x2 icon
  Bytes version = {2};
  // The type byte and 24 fixed bytes, left zero here; the two counted strings come after them.
  version.resize(25, 0);
  version.insert(version.end(), {1, 'a', 0, 2, 'b', 'c'});
  options.insert(options.end(), version.begin(), version.end());
  std::vector<ImageOption> records;
  ASSERT_TRUE(ParseImageOptions(options.data(), (uint32_t)options.size(), &records, &problem));
  ASSERT_EQ(2u, records.size());
  EXPECT_EQ(kOptionIcon, records[0].type);
  EXPECT_EQ(1, records[0].IconWidth());
  EXPECT_EQ(2, records[0].IconHeight());
  // Lengths leave out the type byte: two size bytes and 1 * 2 * 4 pixel bytes make 10.
  EXPECT_EQ(10u, records[0].length);
  EXPECT_EQ(kOptionVersion, records[1].type);
  EXPECT_EQ(24u + 2 + 1 + 3, records[1].length);
}

}  // namespace
