#include "runtime/image/LooseImageFiles.h"

#include <errno.h>
#include <fcntl.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include "runtime/image/ExecutableMemory.h"
#include "runtime/image/ImageFormat.h"
#include "support/streams/PlantedLinks.h"

namespace {

std::string Quoted(const char* path) { return std::string("\"") + path + "\""; }

// Reads exactly n bytes unless the file ends or fails first.
bool ReadFully(int fd, uint8_t* into, uint32_t n) {
  errno = 0;  // a file that ends early sets none
  while (n > 0) {
    ssize_t got = read(fd, into, n);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    into += got;
    n -= (uint32_t)got;
  }
  return true;
}

}  // namespace

bool ReadWholeFile(const char* path, uint8_t** bytes, uint32_t* size, std::string* problem) {
  *bytes = nullptr;
  *size = 0;
  // The name is looked up once, no link another user planted on the way
  // followed, and the file opened is the file read.
  int fd = OpenWithoutPlantedLinks(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) return true;  // an absent block
    *problem = "cannot open " + Quoted(path) + ": " + strerror(errno);
    return false;
  }
  struct stat info;
  bool ok = false;
  if (fstat(fd, &info) != 0) {
    *problem = "cannot read " + Quoted(path) + ": " + strerror(errno);
  } else if (S_ISDIR(info.st_mode)) {
    *problem = "cannot read " + Quoted(path) + ": " + strerror(EISDIR);
  } else if (info.st_size > (off_t)QN_IMAGE_MAX_BLOCK_SIZE) {
    // Refused before a byte is read: the image could not hold it anyway.
    *problem = Quoted(path) + " is larger than a block of the image may be (" +
               std::to_string((long long)info.st_size) + " bytes, at most " +
               std::to_string(QN_IMAGE_MAX_BLOCK_SIZE) + ")";
  } else {
    uint32_t length = (uint32_t)info.st_size;
    uint8_t* buffer = static_cast<uint8_t*>(malloc(length ? length : 1));
    if (!buffer) {
      *problem = "no memory for " + Quoted(path) + " (" + std::to_string(length) + " bytes)";
    } else if (!ReadFully(fd, buffer, length)) {
      int error = errno;
      *problem = "cannot read " + Quoted(path) + ": " + (error ? strerror(error) : "short read");
      free(buffer);
    } else {
      *bytes = buffer;
      *size = length;
      ok = true;
    }
  }
  close(fd);
  return ok;
}

namespace {

bool ReadBlockFile(const char* name, ImageBlock* block, std::string* problem) {
  return ReadWholeFile(name, &block->bytes, &block->size, problem);
}

// Moves a block read from its file into memory from allocate; an absent
// block stays absent.
bool MoveIntoPages(ImageBlock* from, uint8_t* (*allocate)(uint32_t), ImageBlock* to) {
  if (!from->size) {
    *to = *from;
    return true;
  }
  uint8_t* pages = allocate(from->size);
  if (!pages) return false;
  memcpy(pages, from->bytes, from->size);
  free(from->bytes);
  to->bytes = pages;
  to->size = from->size;
  return true;
}

}  // namespace

bool ReadLooseImageFiles(ImageBlocks* blocks, std::string* problem) {
  ImageBlocks read;
  ImageBlock code;
  if (!ReadBlockFile(QN_IMAGE_FILE_IMPORT, &read.import, problem) ||
      !ReadBlockFile(QN_IMAGE_FILE_CODE, &code, problem) ||
      !ReadBlockFile(QN_IMAGE_FILE_DATA, &read.data, problem) ||
      !ReadBlockFile(QN_IMAGE_FILE_RSRC, &read.rsrc, problem) ||
      !ReadBlockFile(QN_IMAGE_FILE_OPTIONS, &read.options, problem) ||
      !ReadBlockFile(QN_IMAGE_FILE_SYMBOLS, &read.symbols, problem))
    return false;
  // The code must run where it lies, in executable memory; code and data
  // lie in pages of their own (ExecutableMemory.h).
  if (!MoveIntoPages(&code, AllocateExecutableMemory, &read.code) ||
      !MoveIntoPages(&read.data, AllocateDataMemory, &read.data)) {
    *problem = "no memory for the code and data blocks";
    return false;
  }
  read.rsrcFileOffset = 0;  // offsets are within "rsrc.dat"
  *blocks = read;
  return true;
}
