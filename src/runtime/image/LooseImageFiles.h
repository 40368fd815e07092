// The image as six loose block files in the working directory, used when
// the executable carries no image (during development and in tests).
#pragma once
#include <stdint.h>

#include <string>

#include "runtime/image/ImageBlocks.h"

// Reads the whole file into a new heap block. A file that does not exist
// gives null and size 0 (and true). Any other failure to open or read it,
// and a file larger than a block may be (QN_IMAGE_MAX_BLOCK_SIZE, refused
// before anything is read), give false with the reason.
bool ReadWholeFile(const char* path, uint8_t** bytes, uint32_t* size, std::string* problem);

// Reads the loose block files of the working directory (named in
// ImageFormat.h); a missing file is an empty block. False with the problem
// when a file cannot be read.
bool ReadLooseImageFiles(ImageBlocks* blocks, std::string* problem);
