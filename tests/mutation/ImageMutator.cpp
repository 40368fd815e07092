/*
 * Takes the image appended to a program, damages copies of its blocks at random, and writes the
 * result as one image file or as a loose file per block. LoadImageUnderTest fills the starting
 * blocks once; MakeMutant copies them and leaves them unchanged, so one loaded image serves many
 * mutants. The choices come from the MutationRandom passed in, so the same image and generator
 * state give the same mutant, and its steps say in words what was done.
 */
#include "ImageMutator.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>

#include "runtime/image/ImageReader.h"
#include "support/records/ByteOrder.h"

namespace {

// Indexed by block number, so the order has to match the block pointers in LoadImageUnderTest and
// the file names in WriteMutant.
const char* const kBlockNames[QN_IMAGE_BLOCK_COUNT] = {"code",    "data", "import",
                                                      "symbols", "rsrc", "options"};

void Put32(Bytes* b, uint32_t v) {
  b->resize(b->size() + 4);
  StoreLittle32(b->data() + b->size() - 4, v);
}

// The first character of the code goes into the highest byte of the word, which is then stored
// little-endian: "TEXT" is 0x54455854 and lies in the row as the bytes T, X, E, T.
Bytes ResourceRow(const char code[4], uint16_t id, const std::string& data) {
  Bytes row(QN_RESOURCE_HEAD_LENGTH, 0);
  StoreLittle32(row.data() + QN_RESOURCE_TYPE_OFFSET,
                (uint32_t)(uint8_t)code[0] << 24 | (uint32_t)(uint8_t)code[1] << 16 |
                    (uint32_t)(uint8_t)code[2] << 8 | (uint8_t)code[3]);
  StoreLittle16(row.data() + QN_RESOURCE_ID_OFFSET, id);
  StoreLittle32(row.data() + QN_RESOURCE_LENGTH_OFFSET, (uint32_t)data.size());
  row.insert(row.end(), data.begin(), data.end());
  return row;
}

// An icon of 2 by 2 pixels, then a version record of six numbers and three texts. A text has its
// length in one byte before it, so "1.2" is stored as 3, '1', '.', '2'.
Bytes OptionRecords() {
  Bytes b{QN_OPTION_ICON, 2, 2};
  for (int i = 0; i < 2 * 2 * QN_ICON_BYTES_PER_PIXEL; i++) b.push_back((uint8_t)(i * 37));
  b.push_back(QN_OPTION_VERSION);
  for (uint32_t v : {1u, 2u, 3u, 0u, 4u, 0u}) Put32(&b, v);
  for (const char* text : {"1.2", "1.2.3", "mutant"}) {
    b.push_back((uint8_t)strlen(text));
    for (const char* c = text; *c; c++) b.push_back((uint8_t)*c);
  }
  return b;
}

// Values that sit on the edges of sizes, counts and offsets.
uint32_t InterestingValue(MutationRandom* r, uint32_t blockSize) {
  static const uint32_t kValues[] = {0,          1,          2,          0x7F,       0x80,
                                     0xFF,       0x100,      0xFFFF,     0x10000,    0x7FFFFFFF,
                                     0x80000000, 0xFFFFFFFF, 0xFFFFFFFE, 0x41414140, 20};
  uint32_t pick = r->Below(sizeof kValues / sizeof kValues[0] + 3);
  if (pick < sizeof kValues / sizeof kValues[0]) return kValues[pick];
  // The three picks past the table give the block's size less one, the size itself and the size
  // plus one: 99, 100 and 101 for a block of 100 bytes. For an empty block the first wraps to
  // 0xFFFFFFFF.
  return blockSize + pick - (uint32_t)(sizeof kValues / sizeof kValues[0]) - 1;
}

std::string Text(const char* fmt, uint32_t a, uint32_t b = 0) {
  char text[96];
  snprintf(text, sizeof text, fmt, a, b);
  return text;
}

// One damage to one block; answers what it did.
std::string Damage(Bytes* block, MutationRandom* r) {
  uint32_t n = (uint32_t)block->size();
  uint8_t* p = block->data();
  // An empty block has no byte to change, cut or copy, so it can only get the insertion. Cases 2
  // and 3 are the same damage, which makes an overwritten word twice as likely as the others.
  switch (n ? r->Below(8) : 6) {
    case 0: {
      uint32_t at = r->Below(n), bit = r->Below(8);
      p[at] ^= (uint8_t)(1u << bit);
      return Text("bit %u of byte %u flipped", bit, at);
    }
    case 1: {
      uint32_t at = r->Below(n);
      p[at] = (uint8_t)r->Next();
      return Text("byte %u replaced by 0x%02x", at, p[at]);
    }
    case 2:
    case 3: {
      // A word at any offset, aligned or not, cut by the block's end.
      uint32_t at = r->Below(n), v = InterestingValue(r, n);
      for (uint32_t i = 0; i < 4 && at + i < n; i++) p[at + i] = (uint8_t)(v >> (8 * i));
      return Text("word at %u set to 0x%08x", at, v);
    }
    case 4: {
      uint32_t keep = r->Below(n);
      block->resize(keep);
      return Text("cut to %u bytes", keep);
    }
    case 5: {
      uint32_t at = r->Below(n), count = 1 + r->Below(n < 64 ? n : 64);
      // The end is clamped to the block: with 10 bytes, a start of 8 and a count of 5, only the
      // last two go.
      block->erase(block->begin() + at, block->begin() + std::min(n, at + count));
      return Text("%u bytes removed at %u", count, at);
    }
    case 6: {
      // One more than the size, so that bytes can also be added after the last one.
      uint32_t at = r->Below(n + 1), count = 1 + r->Below(16);
      Bytes extra(count);
      for (uint8_t& b : extra) b = (uint8_t)r->Next();
      block->insert(block->begin() + at, extra.begin(), extra.end());
      return Text("%u random bytes inserted at %u", count, at);
    }
    default: {
      uint32_t from = r->Below(n), to = r->Below(n), count = 1 + r->Below(32);
      // Copies forward one byte at a time, so overlapping ranges repeat: from 0 to 1 spreads the
      // first byte over the following ones. The block keeps its length.
      for (uint32_t i = 0; i < count && from + i < n && to + i < n; i++) p[to + i] = p[from + i];
      return Text("bytes copied from %u to %u", from, to);
    }
  }
}

}  // namespace

uint64_t MutationRandom::Next() {
  uint64_t z = (mState += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

bool LoadImageUnderTest(const std::string& path, ImageUnderTest* image, std::string* problem) {
  FILE* file = fopen(path.c_str(), "rb");
  if (!file) {
    *problem = "cannot open " + path;
    return false;
  }
  ImageBlocks blocks;
  ImageReadStatus status = ReadAppendedImage(file, &blocks, problem);
  fclose(file);
  if (status != kImageFound) {
    if (status == kImageAbsent) *problem = path + " carries no image";
    return false;
  }
  ImageBlock* read[QN_IMAGE_BLOCK_COUNT] = {&blocks.code,    &blocks.data, &blocks.import,
                                            &blocks.symbols, &blocks.rsrc, &blocks.options};
  // The bytes are copied out here because the blocks read from the file are released right after.
  for (int i = 0; i < QN_IMAGE_BLOCK_COUNT; i++)
    image->blocks[i].assign(read[i]->bytes, read[i]->bytes + read[i]->size);
  ReleaseImageBlocks(&blocks);
  Bytes rows = ResourceRow("TEXT", 128, "hello");
  for (const Bytes& row : {ResourceRow("WAVE", 1, ""), ResourceRow("BMP ", 2, "BM\1\2\3")})
    rows.insert(rows.end(), row.begin(), row.end());
  // The resources and options of the file are replaced by known records, including a resource
  // without data, so that mutants have these structures to damage whatever the program carried.
  image->blocks[QN_IMAGE_BLOCK_RSRC] = rows;
  image->blocks[QN_IMAGE_BLOCK_OPTIONS] = OptionRecords();
  size_t slash = path.rfind('/');
  image->name = slash == std::string::npos ? path : path.substr(slash + 1);
  return true;
}

Mutant MakeMutant(const ImageUnderTest& image, MutationRandom* random) {
  Mutant m;
  m.app = image.name;
  for (int i = 0; i < QN_IMAGE_BLOCK_COUNT; i++) m.blocks[i] = image.blocks[i];
  m.loose = random->Below(4) == 0;
  // One to three damages, which may hit the same block; a later one then works on what the earlier
  // one left.
  uint32_t damages = 1 + random->Below(3);
  for (uint32_t d = 0; d < damages; d++) {
    // Any block but the code block.
    int block = QN_IMAGE_BLOCK_DATA + (int)random->Below(QN_IMAGE_BLOCK_COUNT - 1);
    // Loose files carry no size fields, so this damage is drawn only for a single image. The
    // block's bytes stay as they are and just the written size changes.
    if (!m.loose && random->Below(10) == 0) {
      m.sizeChanged[block] = true;
      m.sizeField[block] = InterestingValue(random, (uint32_t)m.blocks[block].size());
      m.steps += std::string(kBlockNames[block]) + ": size field " +
                 Text("0x%08x", m.sizeField[block]) + "; ";
      continue;
    }
    m.steps += std::string(kBlockNames[block]) + ": " + Damage(&m.blocks[block], random) + "; ";
  }
  return m;
}

bool WriteMutant(const Mutant& m, const std::string& folder) {
  static const char* const kFiles[QN_IMAGE_BLOCK_COUNT] = {
      QN_IMAGE_FILE_CODE, QN_IMAGE_FILE_DATA,  QN_IMAGE_FILE_IMPORT,
      QN_IMAGE_FILE_SYMBOLS, QN_IMAGE_FILE_RSRC, QN_IMAGE_FILE_OPTIONS};
  auto write = [](const std::string& path, const Bytes& bytes) {
    FILE* f = fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = bytes.empty() || fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // The close is checked too, since buffered bytes may fail to reach the disk only then. It
    // comes first in the expression so that the file is closed after a failed write as well.
    return fclose(f) == 0 && ok;
  };
  if (m.loose) {
    for (int i = 0; i < QN_IMAGE_BLOCK_COUNT; i++)
      if (!write(folder + "/" + kFiles[i], m.blocks[i])) return false;
    return true;
  }
  Bytes image;
  for (int i = 0; i < QN_IMAGE_BLOCK_COUNT; i++) {
    Put32(&image, m.sizeChanged[i] ? m.sizeField[i] : (uint32_t)m.blocks[i].size());
    image.insert(image.end(), m.blocks[i].begin(), m.blocks[i].end());
  }
  // The length is taken before the field is appended, so it covers the size fields and blocks but
  // neither itself nor the magic. Six empty blocks would give 24.
  Put32(&image, (uint32_t)image.size());
  image.insert(image.end(), QN_IMAGE_MAGIC, QN_IMAGE_MAGIC + QN_IMAGE_MAGIC_LENGTH);
  return write(folder + "/app", image);
}
