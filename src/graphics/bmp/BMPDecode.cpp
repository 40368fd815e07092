/*
 * Checks a BMP file held in memory and converts its rows to 8-bit red, green, blue. BMPReadHeader
 * must succeed first: it validates sizes, offsets and compression against the length of the data
 * and fills a BMPImage. BMPDecodeRow then relies on those checks and reads pixels without testing
 * bounds again. The image points into the caller's data, which must therefore outlive it.
 */
#include "graphics/bmp/BMPDecode.h"

#include <string.h>

#include "graphics/bmp/BMPFormat.h"
#include "support/records/ByteOrder.h"

namespace {

// The two header forms brought to common fields. Width and height are 64-bit so that negating the
// height or multiplying the two cannot overflow.
struct Header {
  uint32_t headerSize;
  int64_t width, height;
  uint32_t planes, bitsPerPixel, compression, coloursUsed;
  uint32_t paletteStart, entrySize;
};

bool ReadCore(const uint8_t* data, uint32_t size, Header* h) {
  if (size < QN_BMP_FILE_HEADER_LENGTH + QN_BMP_CORE_HEADER_LENGTH) return false;
  const BMPCoreHeader* core = (const BMPCoreHeader*)(data + QN_BMP_FILE_HEADER_LENGTH);
  // The 16-bit sides are read as signed, so 0xFFFF becomes -1 and the width check rejects it.
  h->width = (int16_t)LoadLittle16(core->width);
  h->height = (int16_t)LoadLittle16(core->height);
  h->planes = LoadLittle16(core->planes);
  h->bitsPerPixel = LoadLittle16(core->bitsPerPixel);
  h->compression = QN_BMP_COMPRESSION_NONE;
  // The core header has no colour count; 0 lets the palette's size follow from the space before
  // the pixels.
  h->coloursUsed = 0;
  h->paletteStart = QN_BMP_FILE_HEADER_LENGTH + QN_BMP_CORE_HEADER_LENGTH;
  h->entrySize = QN_BMP_CORE_PALETTE_ENTRY;
  return true;
}

bool ReadInfo(const uint8_t* data, uint32_t size, Header* h) {
  if (size < QN_BMP_FILE_HEADER_LENGTH + QN_BMP_INFO_HEADER_LENGTH) return false;
  const BMPInfoHeader* info = (const BMPInfoHeader*)(data + QN_BMP_FILE_HEADER_LENGTH);
  h->width = (int32_t)LoadLittle32(info->width);
  h->height = (int32_t)LoadLittle32(info->height);
  h->planes = LoadLittle16(info->planes);
  h->bitsPerPixel = LoadLittle16(info->bitsPerPixel);
  h->compression = LoadLittle32(info->compression);
  h->coloursUsed = LoadLittle32(info->coloursUsed);
  h->paletteStart = QN_BMP_FILE_HEADER_LENGTH + QN_BMP_INFO_HEADER_LENGTH;
  h->entrySize = QN_BMP_INFO_PALETTE_ENTRY;
  return true;
}

// Bit fields are accepted only as the plain byte order of 32-bit pixels.
bool PlainBitFields(const uint8_t* data, uint32_t pixelOffset, Header* h) {
  if (h->bitsPerPixel != 32) return false;
  uint32_t masks = h->paletteStart;
  // The three masks must lie before the pixels. As the caller has already checked that pixelOffset
  // is within the data, this also makes reading them safe from overrun.
  if (pixelOffset < masks + QN_BMP_BITFIELDS_LENGTH) return false;
  if (LoadLittle32(data + masks) != QN_BMP_MASK_RED ||
      LoadLittle32(data + masks + 4) != QN_BMP_MASK_GREEN ||
      LoadLittle32(data + masks + 8) != QN_BMP_MASK_BLUE)
    return false;
  // The masks sit where a palette would otherwise begin, so its start moves past them.
  h->paletteStart = masks + QN_BMP_BITFIELDS_LENGTH;
  return true;
}

bool SupportedDepth(uint32_t bits) {
  return bits == 1 || bits == 4 || bits == 8 || bits == 24 || bits == 32;
}

}  // namespace

BMPHeaderResult BMPReadHeader(const uint8_t* data, uint32_t size, BMPImage* out) {
  // The extra 4 bytes are the header's own size field, which decides how the rest is read.
  if (!data || size < QN_BMP_FILE_HEADER_LENGTH + 4) return kBMPHeaderInvalid;
  const BMPFileHeader* file = (const BMPFileHeader*)data;
  if (file->magic[0] != QN_BMP_MAGIC_0 || file->magic[1] != QN_BMP_MAGIC_1)
    return kBMPHeaderInvalid;
  uint32_t pixelOffset = LoadLittle32(file->pixelOffset);
  Header h = {};
  h.headerSize = LoadLittle32(data + QN_BMP_FILE_HEADER_LENGTH);
  if (h.headerSize == QN_BMP_CORE_HEADER_LENGTH) {
    if (!ReadCore(data, size, &h)) return kBMPHeaderInvalid;
  } else if (h.headerSize == QN_BMP_INFO_HEADER_LENGTH) {
    if (!ReadInfo(data, size, &h)) return kBMPHeaderInvalid;
  } else {
    // Only an unknown header size is reported as unsupported; the other failures count as invalid.
    return kBMPHeaderUnsupported;
  }

  // A negative height marks rows stored from the top down; its magnitude is the number of rows.
  int64_t rows = h.height < 0 ? -h.height : h.height;
  if (h.width < 1 || rows < 1 || h.width > kBMPMaxSide || rows > kBMPMaxSide ||
      h.width * rows > kBMPMaxPixels)
    return kBMPHeaderInvalid;
  if (h.planes != 1 || !SupportedDepth(h.bitsPerPixel)) return kBMPHeaderInvalid;
  // This must come before the size check below, whose size - pixelOffset would wrap round if the
  // offset lay past the end.
  if (pixelOffset > size || pixelOffset < h.paletteStart) return kBMPHeaderInvalid;
  if (h.compression == QN_BMP_COMPRESSION_BITFIELDS) {
    if (!PlainBitFields(data, pixelOffset, &h)) return kBMPHeaderInvalid;
  } else if (h.compression != QN_BMP_COMPRESSION_NONE) {
    return kBMPHeaderInvalid;
  }
  // 64-bit arithmetic: a width and a height that fit 32 bits each cannot
  // overflow here.
  uint64_t rowBytes = ((uint64_t)h.width * h.bitsPerPixel + 31) / 32 * QN_BMP_ROW_ALIGNMENT;
  // Five pixels of 24 bits are 120 bits, rounded up to four 32-bit units, or 16 bytes a row. Every
  // row must be there in full, the last one's padding included.
  if (rowBytes * (uint64_t)rows > (uint64_t)(size - pixelOffset)) return kBMPHeaderInvalid;

  // Filled only from here on, but the palette check below can still fail, so out is meaningful
  // only with kBMPHeaderOk.
  out->width = (int32_t)h.width;
  out->height = (int32_t)rows;
  out->topDown = h.height < 0;
  out->bitsPerPixel = (int32_t)h.bitsPerPixel;
  out->pixels = data + pixelOffset;
  out->rowBytes = (uint32_t)rowBytes;
  out->paletteCount = 0;
  if (h.bitsPerPixel > 8) return kBMPHeaderOk;

  uint32_t limit = 1u << h.bitsPerPixel;
  if (h.coloursUsed > limit) return kBMPHeaderInvalid;
  // The palette is whatever fits between the headers and the pixels, capped at what the depth can
  // index and then at the declared count. At 4 bits, 40 bytes of 4-byte entries give 10 colours,
  // or 6 if the file declares 6.
  uint32_t count = (pixelOffset - h.paletteStart) / h.entrySize;
  if (count > limit) count = limit;
  if (h.coloursUsed && h.coloursUsed < count) count = h.coloursUsed;
  for (uint32_t k = 0; k < count; ++k) {
    const uint8_t* entry = data + h.paletteStart + k * h.entrySize;
    // Entries are stored blue first; the palette is kept red first, so that rows can copy it
    // directly.
    out->palette[k][0] = entry[2];
    out->palette[k][1] = entry[1];
    out->palette[k][2] = entry[0];
  }
  out->paletteCount = (int32_t)count;
  return kBMPHeaderOk;
}

// Row y counts from the top of the picture and must be below the height; rgb needs three bytes for
// each pixel. False means a pixel named a colour outside the palette, with the pixels before it
// already written.
bool BMPDecodeRow(const BMPImage& image, int32_t y, uint8_t* rgb) {
  // In a bottom-up file of 10 rows, y = 0 is the last stored row, 9.
  int32_t fileRow = image.topDown ? y : image.height - 1 - y;
  const uint8_t* row = image.pixels + (size_t)fileRow * image.rowBytes;
  int32_t width = image.width;
  switch (image.bitsPerPixel) {
    case 24:
      for (int32_t x = 0; x < width; ++x, row += 3, rgb += 3) {
        rgb[0] = row[2];
        rgb[1] = row[1];
        rgb[2] = row[0];
      }
      return true;
    case 32:
      // The fourth byte of each pixel is skipped, so no transparency is carried over.
      for (int32_t x = 0; x < width; ++x, row += 4, rgb += 3) {
        rgb[0] = row[2];
        rgb[1] = row[1];
        rgb[2] = row[0];
      }
      return true;
    default:
      break;
  }
  for (int32_t x = 0; x < width; ++x, rgb += 3) {
    int32_t index;
    switch (image.bitsPerPixel) {
      // The leftmost pixel is the highest bit: x = 10 reads byte 1 and shifts it right by 5.
      case 1: index = row[x >> 3] >> (7 - (x & 7)) & 1; break;
      // Even pixels are in the high half of the byte, odd ones in the low half.
      case 4: index = (x & 1) ? row[x >> 1] & 0x0F : row[x >> 1] >> 4; break;
      default: index = row[x]; break;
    }
    // The palette may be shorter than the depth allows, and entries past paletteCount were never
    // filled in.
    if (index >= image.paletteCount) return false;
    memcpy(rgb, image.palette[index], 3);
  }
  return true;
}
