// Writes an application image (runtime/image/ImageFormat.h): appended to a
// copy of the runtime executable (the block sequence and the trailer), or as
// the six loose block files.
#pragma once
#include <string>

#include "ImageBuilder.h"

// The block sequence in image order: code, data, import, symbols, rsrc,
// options. An empty symbols, rsrc or options block is written with size 0.
std::vector<uint8_t> BlockSequence(const ImageContents& image);

// Throws std::runtime_error when a file cannot be read or written.
void WriteAppendedImage(const std::string& runner, const std::string& output,
                        const ImageContents& image);
void WriteLooseImage(const std::string& folder, const ImageContents& image);
