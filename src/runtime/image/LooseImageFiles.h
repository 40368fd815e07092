// The image as six loose block files in the working directory, used when
// the executable carries no image (during development and in tests).
#pragma once
#include <stdint.h>

#include <string>

#include "runtime/image/ImageBlocks.h"

// Reads the whole file into a new heap block. A file that cannot be opened
// gives null and size 0 (and true); a file that opens but cannot be read
// gives false.
bool ReadWholeFile(const char* path, uint8_t** bytes, uint32_t* size);

// Reads the loose block files of the working directory (named in
// ImageFormat.h); a missing file is an empty block. False with the problem
// when a file cannot be read.
bool ReadLooseImageFiles(ImageBlocks* blocks, std::string* problem);
