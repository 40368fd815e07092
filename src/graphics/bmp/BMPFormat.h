/* The Windows bitmap file (BMP) as pictures read it from resources and
 * files, and as pictures are saved. All numbers are little-endian and
 * unaligned; the records below are byte arrays, so their layout is the
 * file's. C-compatible: the tests and the file layer share it.
 *
 * File header (14 bytes):
 *   +0 "BM"  +2 u32 file size  +6 u32 reserved  +10 u32 pixel-data offset
 *   (from the start of the file)
 * Then one of two bitmap headers, which begins with its own u32 size:
 *   core header (12 bytes, at 14): +0 u32 12, +4 s16 width, +6 s16 height,
 *     +8 u16 planes, +10 u16 bits per pixel; its palette follows it as
 *     3-byte entries (blue, green, red)
 *   info header (40 bytes, at 14): +0 u32 40, +4 s32 width, +8 s32 height,
 *     +12 u16 planes, +14 u16 bits per pixel, +16 u32 compression,
 *     +20 u32 image size, +24 s32 and +28 s32 pixels per metre across
 *     and down, +32 u32 colours used, +36 u32 important colours; its
 *     palette follows it as 4-byte entries (blue, green, red, reserved)
 * The palette runs from the end of the bitmap header up to the pixel data
 * (at most 256 entries; images of 24 and 32 bits have none). With the
 * colours-used field set, only that many entries count.
 *
 * Pixel data: rows from the bottom up (a negative height: from the top
 * down), each row padded to a multiple of 4 bytes:
 *   1 bit   eight pixels a byte, most significant bit first, palette index
 *   4 bits  two pixels a byte, high nibble first, palette index
 *   8 bits  one palette index a byte
 *   24 bits blue, green, red
 *   32 bits blue, green, red, one unused byte
 * Compression 0 (none) only; 32-bit images may say 3 (bit fields) when
 * their three masks, which follow the info header, are the plain red,
 * green and blue bytes. */
#ifndef QN_GRAPHICS_BMPFORMAT_H
#define QN_GRAPHICS_BMPFORMAT_H

#include <stdint.h>

#include "support/records/RecordLayout.h"

#define QN_BMP_MAGIC_0 'B'
#define QN_BMP_MAGIC_1 'M'
#define QN_BMP_FILE_HEADER_LENGTH 14
#define QN_BMP_CORE_HEADER_LENGTH 12
#define QN_BMP_INFO_HEADER_LENGTH 40
#define QN_BMP_CORE_PALETTE_ENTRY 3
#define QN_BMP_INFO_PALETTE_ENTRY 4
#define QN_BMP_MAX_PALETTE 256
#define QN_BMP_ROW_ALIGNMENT 4
#define QN_BMP_COMPRESSION_NONE 0
#define QN_BMP_COMPRESSION_BITFIELDS 3
/* The three masks of a bit-field image, after the info header. */
#define QN_BMP_BITFIELDS_LENGTH 12
#define QN_BMP_MASK_RED 0x00FF0000u
#define QN_BMP_MASK_GREEN 0x0000FF00u
#define QN_BMP_MASK_BLUE 0x000000FFu
/* Pixels per metre of 72 dots per inch, as saved pictures carry them. */
#define QN_BMP_72_DPI_PER_METRE 2835

typedef struct BMPFileHeader {
  uint8_t magic[2];
  uint8_t fileSize[4];
  uint8_t reserved[4];
  uint8_t pixelOffset[4];
} BMPFileHeader;

typedef struct BMPCoreHeader {
  uint8_t headerSize[4];
  uint8_t width[2];
  uint8_t height[2];
  uint8_t planes[2];
  uint8_t bitsPerPixel[2];
} BMPCoreHeader;

typedef struct BMPInfoHeader {
  uint8_t headerSize[4];
  uint8_t width[4];
  uint8_t height[4];
  uint8_t planes[2];
  uint8_t bitsPerPixel[2];
  uint8_t compression[4];
  uint8_t imageSize[4];
  uint8_t xPixelsPerMetre[4];
  uint8_t yPixelsPerMetre[4];
  uint8_t coloursUsed[4];
  uint8_t coloursImportant[4];
} BMPInfoHeader;

QN_ASSERT_OFFSET(BMPFileHeader, magic, 0);
QN_ASSERT_OFFSET(BMPFileHeader, fileSize, 2);
QN_ASSERT_OFFSET(BMPFileHeader, reserved, 6);
QN_ASSERT_OFFSET(BMPFileHeader, pixelOffset, 10);
QN_ASSERT_SIZE(BMPFileHeader, QN_BMP_FILE_HEADER_LENGTH);
QN_ASSERT_OFFSET(BMPCoreHeader, headerSize, 0);
QN_ASSERT_OFFSET(BMPCoreHeader, width, 4);
QN_ASSERT_OFFSET(BMPCoreHeader, height, 6);
QN_ASSERT_OFFSET(BMPCoreHeader, planes, 8);
QN_ASSERT_OFFSET(BMPCoreHeader, bitsPerPixel, 10);
QN_ASSERT_SIZE(BMPCoreHeader, QN_BMP_CORE_HEADER_LENGTH);
QN_ASSERT_OFFSET(BMPInfoHeader, headerSize, 0);
QN_ASSERT_OFFSET(BMPInfoHeader, width, 4);
QN_ASSERT_OFFSET(BMPInfoHeader, height, 8);
QN_ASSERT_OFFSET(BMPInfoHeader, planes, 12);
QN_ASSERT_OFFSET(BMPInfoHeader, bitsPerPixel, 14);
QN_ASSERT_OFFSET(BMPInfoHeader, compression, 16);
QN_ASSERT_OFFSET(BMPInfoHeader, imageSize, 20);
QN_ASSERT_OFFSET(BMPInfoHeader, xPixelsPerMetre, 24);
QN_ASSERT_OFFSET(BMPInfoHeader, yPixelsPerMetre, 28);
QN_ASSERT_OFFSET(BMPInfoHeader, coloursUsed, 32);
QN_ASSERT_OFFSET(BMPInfoHeader, coloursImportant, 36);
QN_ASSERT_SIZE(BMPInfoHeader, QN_BMP_INFO_HEADER_LENGTH);

#endif
