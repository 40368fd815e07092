// Writing pictures as BMP files (graphics/BMPFormat.h): a file header and
// an info header (54 bytes), then 24-bit rows from the bottom up, each
// padded to 4 bytes, at 72 dots per inch.
#pragma once
#include <stdint.h>

#include <vector>

class DrawablePane;

// Pixels of width x height, rows stride bytes apart, channels bytes a pixel
// (red, green, blue first), as a whole BMP file. False (and nothing
// written) when the size cannot be a BMP.
bool BMPEncodeRGB(const uint8_t* pixels, int32_t stride, int32_t channels, int32_t width,
                  int32_t height, std::vector<uint8_t>* out);
// The off-screen pane's pixels as a BMP file.
bool BMPEncodePane(DrawablePane* pane, std::vector<uint8_t>* out);
