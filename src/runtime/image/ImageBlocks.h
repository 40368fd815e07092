// The six blocks of an application image as they are held in memory.
#pragma once
#include <stdint.h>

#include "runtime/image/ImageFormat.h"

struct ImageBlock {
  uint8_t* bytes = nullptr;  // never freed: the image lives as long as the process
  uint32_t size = 0;
};

struct ImageBlocks {
  ImageBlock code;     // in executable memory
  ImageBlock data;
  ImageBlock import;   // the link records
  ImageBlock symbols;  // empty when absent
  ImageBlock rsrc;     // empty when absent
  ImageBlock options;  // empty when absent
  // Where the resource block's first byte lies in the file it was read from
  // (the executable, or 0 for the loose "rsrc.dat").
  uint32_t rsrcFileOffset = 0;
};

// The trailer that marks an executable carrying an image (see ImageFormat.h).
constexpr char kImageMagic[] = QN_IMAGE_MAGIC;
constexpr uint32_t kImageMagicLength = QN_IMAGE_MAGIC_LENGTH;
constexpr uint32_t kImageTrailerLength = QN_IMAGE_TRAILER_LENGTH;
static_assert(sizeof kImageMagic == kImageMagicLength + 1 &&
                  kImageTrailerLength == QN_IMAGE_LENGTH_FIELD + kImageMagicLength,
              "the trailer is the length field and the magic");
