// BMP data (pictures read from resources and files) and cursor resources.
// Any bytes: the header check accepts only images whose every row lies in
// the data, and decoding reads nothing past the data (it sits at the end of
// readable memory) nor writes past a row's width; built images (any width,
// height, depth, order, palette): they read back pixel for pixel. A cursor
// resource of its fixed size unpacks with each row's bits reversed and its
// hot spot as two big-endian numbers; a shorter one is refused.
#include <string.h>

#include <string>
#include <vector>

#include "FuzzEngine.h"
#include "graphics/bmp/BMPDecode.h"
#include "graphics/bmp/BMPFormat.h"
#include "runtime/resources/ResourceManagerCursor.h"
#include "support/records/ByteOrder.h"

namespace {

// Runs only on an image the header check accepted, so a broken bound here is a fault of that
// check. The order of the checks matters: the sides are proved positive before they are
// multiplied, and the pixel pointer is proved inside the data before its offset is used.
void DecodeAll(const BMPImage& image, const uint8_t* data, size_t size) {
  FUZZ_CHECK(image.width >= 1 && image.width <= kBMPMaxSide && image.height >= 1 &&
                 image.height <= kBMPMaxSide &&
                 (int64_t)image.width * image.height <= kBMPMaxPixels,
             "an accepted image of " + std::to_string(image.width) + " x " +
                 std::to_string(image.height));
  FUZZ_CHECK(image.pixels >= data && image.pixels <= data + size, "pixels outside the data");
  // The product is taken in 64 bits, since a row size times a height could wrap in 32 and seem to
  // fit.
  FUZZ_CHECK((uint64_t)(image.pixels - data) + (uint64_t)image.rowBytes * image.height <= size,
             "rows reach past the data");
  // A row is padded to a multiple of 4 bytes and must still hold all its pixels: 5 pixels of 24
  // bits need 15 bytes, so 16.
  FUZZ_CHECK(image.rowBytes % 4 == 0 &&
                 image.rowBytes >= ((uint64_t)image.width * image.bitsPerPixel + 7) / 8,
             "a row of " + std::to_string(image.rowBytes) + " bytes");
  FUZZ_CHECK(image.paletteCount >= 0 && image.paletteCount <= 256, "palette count");
  // Rows at both ends and a few between (a tall picture has many).
  std::vector<uint8_t> rgb((size_t)image.width * 3 + 16, 0xA5);
  // Up to 64 rows the step is 1 and each row is decoded. A height of 160 gives a step of 10: rows
  // 0 to 8, then 18, 28 and so on.
  int32_t step = image.height > 64 ? image.height / 16 : 1;
  bool allRead = true;
  for (int32_t y = 0; y < image.height; y += (y < 8 || y > image.height - 9) ? 1 : step) {
    // A row that cannot be decoded is no failure for arbitrary bytes; it only changes the feature
    // reported below.
    allRead &= BMPDecodeRow(image, y, rgb.data());
    // The 16 bytes past the row's width keep their 0xA5 filling unless the decoder writes too far.
    // One filling serves all rows, as each row is checked before the next is decoded.
    for (size_t i = (size_t)image.width * 3; i < rgb.size(); i++)
      FUZZ_CHECK(rgb[i] == 0xA5, "a decoded row ran past its width");
  }
  fuzz::Feature(1, (uint32_t)image.bitsPerPixel * 4 + (uint32_t)image.topDown * 2 +
                       (uint32_t)allRead);
}

// A refused header is a valid outcome here, and the image is looked at only after kBMPHeaderOk.
void AnyBytes(const std::string& bytes) {
  fuzz::FencedBytes data(bytes);
  BMPImage image;
  BMPHeaderResult result = BMPReadHeader(data.data(), (uint32_t)data.size(), &image);
  if (result == kBMPHeaderOk) DecodeAll(image, data.data(), data.size());
  fuzz::Feature(2, (uint32_t)result);
  // The fields that steer the check: header size, depth, compression.
  if (bytes.size() >= 34)
    fuzz::Feature(5, (uint32_t)result + 4 * ((uint32_t)(uint8_t)bytes[14] + 256 * (uint32_t)(uint8_t)bytes[28] +
                                            65536 * (uint32_t)(uint8_t)bytes[30]));
}

// A BMP built from the input's choices, then read back.
void Built(fuzz::Reader& r) {
  static const int32_t kDepths[] = {1, 4, 8, 24, 32};
  int32_t bits = kDepths[r.Choice(5)];
  // The remainder plus one keeps the sides at 1 to 40 and 1 to 20, so no built image is empty.
  int32_t width = 1 + r.Byte() % 40, height = 1 + r.Byte() % 20;
  // One more choice is read after topDown at each depth: core up to 24 bits, bitFields at 32. Both
  // are never set together.
  bool topDown = r.Bool(), core = bits <= 24 && r.Bool();
  bool bitFields = bits == 32 && r.Bool();
  // The palette may be shorter than the depth allows, but has at least one entry: at 4 bits a
  // drawn 37 gives 37 % 16 + 1 = 6.
  int32_t palette = bits <= 8 ? 1 + (int32_t)(r.U16() % (1u << bits)) : 0;
  uint32_t seed = r.U32();
  // Palette and pixels all come from this one seed, so an input gives the same picture each time.
  // The byte is taken from bits 16 to 23, as the low bits of such a generator repeat quickly.
  auto next = [&seed] {
    seed = seed * 1103515245u + 12345u;
    return (uint8_t)(seed >> 16);
  };
  uint32_t header = core ? QN_BMP_CORE_HEADER_LENGTH : QN_BMP_INFO_HEADER_LENGTH;
  uint32_t entry = core ? QN_BMP_CORE_PALETTE_ENTRY : QN_BMP_INFO_PALETTE_ENTRY;
  uint32_t masks = bitFields ? QN_BMP_BITFIELDS_LENGTH : 0;
  // The order in the file is file header, info or core header, masks, palette, pixels; the
  // pointers below follow the same sum.
  uint32_t offset = QN_BMP_FILE_HEADER_LENGTH + header + masks + (uint32_t)palette * entry;
  // Rounds the row's bits up to whole 32-bit words: 33 pixels of 1 bit give 64 / 32 * 4 = 8 bytes.
  uint32_t rowBytes = ((uint32_t)width * (uint32_t)bits + 31) / 32 * 4;
  // The zero filling is needed: pixels of 1 and 4 bits are ORed into their bytes, and fields not
  // stored below stay zero.
  std::string bmp(offset + rowBytes * (uint32_t)height, '\0');
  uint8_t* p = (uint8_t*)&bmp[0];
  p[0] = 'B';
  p[1] = 'M';
  StoreLittle32(p + 2, (uint32_t)bmp.size());
  StoreLittle32(p + 10, offset);
  uint8_t* h = p + QN_BMP_FILE_HEADER_LENGTH;
  StoreLittle32(h, header);
  if (core) {
    StoreLittle16(h + 4, (uint16_t)width);
    // Rows from the top down are declared by a negative height, here in 16 bits: -5 is stored as
    // 0xFFFB. The reader must give back the positive height and set topDown.
    StoreLittle16(h + 6, (uint16_t)(topDown ? -height : height));
    StoreLittle16(h + 8, 1);
    StoreLittle16(h + 10, (uint16_t)bits);
  } else {
    StoreLittle32(h + 4, (uint32_t)width);
    StoreLittle32(h + 8, (uint32_t)(topDown ? -height : height));
    StoreLittle16(h + 12, 1);
    StoreLittle16(h + 14, (uint16_t)bits);
    StoreLittle32(h + 16, bitFields ? QN_BMP_COMPRESSION_BITFIELDS : QN_BMP_COMPRESSION_NONE);
    if (bitFields) {
      StoreLittle32(h + header, QN_BMP_MASK_RED);
      StoreLittle32(h + header + 4, QN_BMP_MASK_GREEN);
      StoreLittle32(h + header + 8, QN_BMP_MASK_BLUE);
    }
  }
  // Palette entries (blue, green, red) and the picture to expect.
  std::vector<uint8_t> colours((size_t)palette * 3);
  uint8_t* entries = h + header + masks;
  for (int32_t k = 0; k < palette; k++) {
    // One value goes to both places, with the order turned: the file's first byte, blue, lands in
    // the third place of the expected red, green, blue.
    for (int c = 0; c < 3; c++) entries[k * entry + (uint32_t)c] = colours[(size_t)k * 3 + 2 - c] = next();
  }
  std::vector<uint8_t> expected((size_t)width * height * 3);
  for (int32_t y = 0; y < height; y++) {
    // Row y counts from the top of the picture; without topDown the file starts with the bottom
    // row, so of 4 rows y = 0 is stored as the last, number 3.
    uint8_t* row = p + offset + (size_t)(topDown ? y : height - 1 - y) * rowBytes;
    for (int32_t x = 0; x < width; x++) {
      uint8_t* want = &expected[((size_t)y * width + x) * 3];
      if (bits <= 8) {
        // The remainder keeps each index inside the palette, which is why a row that fails to
        // decode is an error below.
        int32_t index = next() % palette;
        // The leftmost pixel takes the highest bits: at 1 bit, x = 10 is bit 5 of byte 1; at 4
        // bits, x = 3 is the low half of byte 1.
        if (bits == 1) row[x >> 3] |= (uint8_t)(index << (7 - (x & 7)));
        else if (bits == 4) row[x >> 1] |= (uint8_t)((x & 1) ? index : index << 4);
        else row[x] = (uint8_t)index;
        memcpy(want, &colours[(size_t)index * 3], 3);
      } else {
        // At 32 bits the pixel's fourth byte stays zero and is not part of the expected picture.
        uint8_t* pixel = row + (size_t)x * (bits / 8);
        for (int c = 0; c < 3; c++) want[c] = pixel[2 - c] = next();
      }
    }
  }
  fuzz::FencedBytes data(bmp);
  BMPImage image;
  FUZZ_CHECK(BMPReadHeader(data.data(), (uint32_t)data.size(), &image) == kBMPHeaderOk,
             "a well-made BMP of " + std::to_string(bits) + " bits was refused");
  FUZZ_CHECK(image.width == width && image.height == height && image.topDown == topDown,
             "a well-made BMP read with other dimensions");
  std::vector<uint8_t> rgb((size_t)width * 3);
  for (int32_t y = 0; y < height; y++) {
    FUZZ_CHECK(BMPDecodeRow(image, y, rgb.data()), "a row of a well-made BMP failed");
    FUZZ_CHECK(memcmp(rgb.data(), &expected[(size_t)y * width * 3], rgb.size()) == 0,
               "row " + std::to_string(y) + " of a " + std::to_string(bits) +
                   "-bit BMP read back wrong");
  }
  fuzz::Feature(3, (uint32_t)bits * 8 + (uint32_t)core * 4 + (uint32_t)bitFields * 2 +
                       (uint32_t)topDown);
}

void Cursor(const std::string& bytes) {
  fuzz::FencedBytes data(bytes);
  CursorBits bits;
  // A known filling, so that anything the decoder leaves unset is not indeterminate when compared.
  memset(&bits, 0x5A, sizeof bits);
  bool ok = DecodeCursorResource(data.data(), (uint32_t)data.size(), &bits);
  // Checked both ways: a short resource must be refused, and one longer than the fixed size must
  // still be accepted.
  FUZZ_CHECK(ok == (data.size() >= kCursorResourceSize), "a cursor resource of " +
                                                              std::to_string(data.size()) +
                                                              " bytes");
  if (ok) {
    for (int i = 0; i < 32; i++) {
      // The image's 32 bytes come first, then the mask's 32.
      uint8_t image = data.data()[i], mask = data.data()[32 + i];
      for (int b = 0; b < 8; b++) {
        // Bit b must equal bit 7 - b of the source: 0x01 unpacks as 0x80.
        FUZZ_CHECK(((bits.image[i] >> b) & 1) == ((image >> (7 - b)) & 1), "cursor image bits");
        FUZZ_CHECK(((bits.mask[i] >> b) & 1) == ((mask >> (7 - b)) & 1), "cursor mask bits");
      }
    }
    // The vertical coordinate comes first, at byte 64, the horizontal at 66.
    FUZZ_CHECK(bits.hotY == nloadshort(data.data() + 64) &&
                   bits.hotX == nloadshort(data.data() + 66),
               "cursor hot spot");
  }
  fuzz::Feature(4, (uint32_t)ok);
}

void Run(fuzz::Reader& r) {
  switch (r.Choice(3)) {
    case 0: AnyBytes(r.Rest()); break;
    case 1: Built(r); break;
    case 2: Cursor(r.Rest()); break;
  }
}

// Writes the kind first, then the data in the form Run expects for it.
void Generate(fuzz::Random& random, fuzz::Writer& w) {
  uint32_t kind = random.Below(3);
  w.Choice(3, kind);
  if (kind == 1) {
    // A built image's choices.
    w.Choice(5, random.Below(5));
    w.Byte((uint8_t)random.Below(256));
    w.Byte((uint8_t)random.Below(256));
    w.Bool(random.OneIn(2));
    w.Bool(random.OneIn(2));
    w.Bool(random.OneIn(2));
    w.U16((uint16_t)random.Next());
    w.U32(random.Next());
    return;
  }
  if (kind == 0) {
    // A small image in the file format, its header fields stirred.
    std::string bmp = "BM";
    // The bound is drawn anew at each pass, but 52 bytes are always added. The file thus has 54 to
    // 133 bytes, and the stores below stay inside it.
    for (int i = 0; i < 52 + (int)random.Below(80); i++) bmp += (char)random.Below(256);
    uint8_t* p = (uint8_t*)&bmp[0];
    // The offset runs from 54 to 93, so the pixels may be said to start past the end.
    StoreLittle32(p + 10, 54 + random.Below(40));
    StoreLittle32(p + 14, random.OneIn(4) ? 12 : 40);
    StoreLittle32(p + 18, random.OneIn(8) ? random.Next() : random.Below(20));
    // Mostly -10 to 9, the negative ones wrapping to their 32-bit form, so that both row orders
    // and a zero height come up.
    StoreLittle32(p + 22, random.OneIn(8) ? random.Next() : random.Below(20) - 10);
    StoreLittle16(p + 26, 1);
    static const uint16_t kBits[] = {1, 4, 8, 16, 24, 32, 0, 2};
    StoreLittle16(p + 28, kBits[random.Below(8)]);
    StoreLittle32(p + 30, random.OneIn(4) ? 3 : 0);
    w.Raw(bmp);
    return;
  }
  std::string cursor;
  // 68 is the 32 image bytes, 32 mask bytes and two 2-byte coordinates that Cursor reads; the
  // other lengths, 0 to 79, fall on both sides of it.
  int n = random.OneIn(4) ? (int)random.Below(80) : 68;
  for (int i = 0; i < n; i++) cursor += (char)random.Below(256);
  w.Raw(cursor);
}

}  // namespace

int main(int argc, char** argv) {
  fuzz::Harness h;
  h.name = "fuzz_pictures";
  h.generate = Generate;
  h.run = Run;
  // A fixed seed makes the starting inputs the same on each run.
  fuzz::Random random(7);
  for (int i = 0; i < 8; i++) {
    fuzz::Writer w;
    Generate(random, w);
    h.seeds.push_back(w.Bytes());
  }
  return fuzz::Main(argc, argv, h);
}
