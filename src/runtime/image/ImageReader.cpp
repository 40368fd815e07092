/*
 * Finds the image from the back of the file: the magic at the very end, then the length field of
 * the trailer, which tells where the block sequence starts. A BlockSequenceReader then takes the
 * six blocks front to back, each a little-endian size with its bytes behind it, and counts down
 * what the length still covers. The blocks gather in a local ImageBlocks and reach the caller's
 * only when the length is used up exactly.
 */
#include "runtime/image/ImageReader.h"

#include <errno.h>
#include <stdarg.h>
#include <stdlib.h>
#include <string.h>

#include "runtime/image/ExecutableMemory.h"
#include "support/records/ByteOrder.h"

namespace {

std::string Format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
// Text beyond 511 characters is cut off, as vsnprintf never writes past the buffer and always ends
// it with a zero.
std::string Format(const char* fmt, ...) {
  char text[512];
  va_list args;
  va_start(args, fmt);
  vsnprintf(text, sizeof text, fmt, args);
  va_end(args);
  return text;
}

// Where a block is held: the code and data blocks in pages of their own
// (ExecutableMemory.h), the others on the heap.
enum ImageBlockMemory { kHeapMemory, kCodeMemory, kDataMemory };

// Reads the block sequence front to back, never past the bytes that the
// trailer's length covers.
class BlockSequenceReader {
 public:
  BlockSequenceReader(FILE* file, off_t start, uint32_t length)
      : mFile(file), mPosition(start), mLeft(length) {}

  // The size field is consumed even when an optional block is absent; block and fileOffset then
  // stay as the caller set them.
  bool ReadBlock(const char* name, bool optional, ImageBlockMemory memory, ImageBlock* block,
                 uint32_t* fileOffset, std::string* problem) {
    uint8_t field[QN_IMAGE_BLOCK_SIZE_FIELD];
    if (mLeft < QN_IMAGE_BLOCK_SIZE_FIELD) {
      *problem = Format("the image ends inside the size of its %s block", name);
      return false;
    }
    if (!Read(field, QN_IMAGE_BLOCK_SIZE_FIELD, problem)) return false;
    uint32_t size = LoadLittle32(field);
    // The optional blocks are absent when their size, taken as signed, is
    // not above 0.
    if (optional && (int32_t)size <= 0) return true;
    // Compared as unsigned, so a required block with a negative size counts as huge and is refused
    // here, before any memory is asked for.
    if (size > mLeft) {
      *problem = Format("the %s block's size (%u bytes) is larger than the %u bytes left in the image",
                        name, size, mLeft);
      return false;
    }
    // Read has already moved mPosition past the size field, so this is the offset of the block's
    // first byte.
    if (fileOffset) *fileOffset = (uint32_t)mPosition;
    // An empty heap block still gets one byte, so a null pointer below means only that memory ran
    // out.
    block->bytes = memory == kCodeMemory   ? AllocateExecutableMemory(size)
                   : memory == kDataMemory ? AllocateDataMemory(size)
                                           : static_cast<uint8_t*>(calloc(size ? size : 1, 1));
    if (!block->bytes) {
      *problem = Format("no memory for the %s block (%u bytes)", name, size);
      return false;
    }
    block->size = size;
    return Read(block->bytes, size, problem);
  }

  uint32_t left() const { return mLeft; }

 private:
  bool Read(uint8_t* into, uint32_t n, std::string* problem) {
    // Seeks before each read, so the result does not depend on where the file was left. With n 0
    // the file is not touched.
    if (n && (fseeko(mFile, mPosition, SEEK_SET) != 0 || fread(into, 1, n, mFile) != n)) {
      *problem = Format("cannot read the image: %s", ferror(mFile) ? strerror(errno) : "short read");
      return false;
    }
    mPosition += n;
    mLeft -= n;
    return true;
  }

  FILE* mFile;
  off_t mPosition;
  uint32_t mLeft;
};

}  // namespace

ImageReadStatus ReadAppendedImage(FILE* file, ImageBlocks* blocks, std::string* problem) {
  // 64-bit offsets throughout: an executable may be larger than 2 GiB.
  if (fseeko(file, 0, SEEK_END) != 0) return kImageAbsent;
  off_t fileSize = ftello(file);
  if (fileSize < (off_t)kImageMagicLength) return kImageAbsent;
  char magic[kImageMagicLength];
  if (fseeko(file, fileSize - (off_t)kImageMagicLength, SEEK_SET) != 0 ||
      fread(magic, 1, kImageMagicLength, file) != kImageMagicLength ||
      memcmp(magic, kImageMagic, kImageMagicLength) != 0)
    return kImageAbsent;

  // From here on the magic has been seen, so a failure means a damaged image and no longer an
  // absent one.
  if (fileSize < (off_t)kImageTrailerLength) {
    *problem = "the file is too short to hold the image trailer";
    return kImageDamaged;
  }
  uint8_t field[QN_IMAGE_LENGTH_FIELD];
  if (fseeko(file, fileSize - (off_t)kImageTrailerLength, SEEK_SET) != 0 ||
      fread(field, 1, QN_IMAGE_LENGTH_FIELD, file) != QN_IMAGE_LENGTH_FIELD) {
    *problem = "cannot read the image length in the trailer";
    return kImageDamaged;
  }
  uint32_t length = LoadLittle32(field);
  off_t room = fileSize - (off_t)kImageTrailerLength;
  // Keeps the start computed below from going negative. With 5000 bytes in front of the trailer
  // and a length of 1200, the blocks start at offset 3800.
  if ((off_t)length > room) {
    *problem = Format("the image length in the trailer (%u bytes) is larger than the %lld bytes "
                      "in front of the trailer", length, (long long)room);
    return kImageDamaged;
  }

  ImageBlocks read;
  BlockSequenceReader reader(file, room - (off_t)length, length);
  // The order is that of the blocks in the file, and || stops at the first failure, so problem
  // keeps that block's text.
  if (!reader.ReadBlock("code", false, kCodeMemory, &read.code, nullptr, problem) ||
      !reader.ReadBlock("data", false, kDataMemory, &read.data, nullptr, problem) ||
      !reader.ReadBlock("import", false, kHeapMemory, &read.import, nullptr, problem) ||
      !reader.ReadBlock("symbols", true, kHeapMemory, &read.symbols, nullptr, problem) ||
      !reader.ReadBlock("resource", true, kHeapMemory, &read.rsrc, &read.rsrcFileOffset,
                        problem) ||
      !reader.ReadBlock("options", true, kHeapMemory, &read.options, nullptr, problem))
    return kImageDamaged;
  if (reader.left() != 0) {
    *problem = Format("%u bytes follow the last block of the image", reader.left());
    return kImageDamaged;
  }
  *blocks = read;
  return kImageFound;
}

void ReleaseImageBlocks(ImageBlocks* blocks) {
  // Code and data came from the page allocators and go back with their size; the other blocks came
  // from calloc.
  FreeImageMemory(blocks->code.bytes, blocks->code.size);
  FreeImageMemory(blocks->data.bytes, blocks->data.size);
  for (ImageBlock* b : {&blocks->import, &blocks->symbols, &blocks->rsrc, &blocks->options})
    free(b->bytes);
  *blocks = ImageBlocks();
}
