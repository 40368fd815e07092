// The six blocks of an application image as they are held in memory.
#pragma once
#include <stdint.h>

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

// The trailer that marks an executable carrying an image: the length of the
// block sequence (u32, little-endian) followed by these nine bytes.
constexpr char kImageMagic[] = "DazOzuRud";
constexpr uint32_t kImageMagicLength = 9;
constexpr uint32_t kImageTrailerLength = 4 + kImageMagicLength;
