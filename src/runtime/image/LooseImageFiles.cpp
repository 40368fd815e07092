#include "runtime/image/LooseImageFiles.h"

#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "runtime/image/ExecutableMemory.h"
#include "runtime/image/ImageFormat.h"

bool ReadWholeFile(const char* path, uint8_t** bytes, uint32_t* size) {
  *bytes = nullptr;
  *size = 0;
  FILE* file = fopen(path, "rb");
  if (!file) return true;
  bool ok = false;
  long length = -1;
  if (fseek(file, 0, SEEK_END) == 0 && (length = ftell(file)) >= 0 &&
      fseek(file, 0, SEEK_SET) == 0) {
    uint8_t* buffer = static_cast<uint8_t*>(malloc(length ? length : 1));
    if (buffer && fread(buffer, 1, length, file) == (size_t)length) {
      *bytes = buffer;
      *size = (uint32_t)length;
      ok = true;
    } else {
      free(buffer);
    }
  }
  fclose(file);
  return ok;
}

namespace {

bool ReadBlockFile(const char* name, ImageBlock* block, std::string* problem) {
  if (ReadWholeFile(name, &block->bytes, &block->size)) return true;
  *problem = std::string("cannot read \"") + name + "\": " + strerror(errno);
  return false;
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
  // The code must run where it lies: move it into executable memory.
  if (code.size) {
    read.code.bytes = AllocateExecutableMemory(code.size);
    if (!read.code.bytes) {
      *problem = "no memory for the code block";
      return false;
    }
    memcpy(read.code.bytes, code.bytes, code.size);
    read.code.size = code.size;
    free(code.bytes);
  }
  read.rsrcFileOffset = 0;  // offsets are within "rsrc.dat"
  *blocks = read;
  return true;
}
