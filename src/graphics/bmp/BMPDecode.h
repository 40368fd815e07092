// Reading BMP file data (graphics/bmp/BMPFormat.h) without trusting it: the
// headers are checked against each other and against the data's length
// before a pixel is read, and every palette index against the palette.
#pragma once
#include <stdint.h>

struct BMPImage {
  int32_t width;
  int32_t height;  // rows, always above 0
  bool topDown;    // the file's first row is the picture's top row
  int32_t bitsPerPixel;
  const uint8_t* pixels;  // the first row in the file
  uint32_t rowBytes;      // a file row with its padding
  int32_t paletteCount;
  uint8_t palette[256][3];  // red, green, blue
};

enum BMPHeaderResult { kBMPHeaderOk, kBMPHeaderInvalid, kBMPHeaderUnsupported };

// The largest picture read: each side below 32768 pixels (the display's
// limit), 2^26 pixels in all.
enum : int32_t { kBMPMaxSide = 32767, kBMPMaxPixels = 1 << 26 };

// Checks the headers and fills the image. Unsupported: the bitmap header's
// size is neither that of the core nor that of the info header. Invalid:
// anything else that is not a readable BMP of 1, 4, 8, 24 or 32 bits whose
// pixel rows all lie inside the data.
BMPHeaderResult BMPReadHeader(const uint8_t* data, uint32_t size, BMPImage* out);
// Picture row y (0 is the top) as width * 3 bytes of red, green, blue;
// false when a pixel names an entry past the palette.
bool BMPDecodeRow(const BMPImage& image, int32_t y, uint8_t* rgb);
