// BMP data into pictures: fixtures written by the test at every depth,
// decoded pixel-exact, and damaged files that must give nothing (read from
// the end of a page whose next page is unreadable, so a read past the data
// crashes the test).
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <string.h>

#include <functional>
#include <string>

#include "FailureCapture.h"
#include "GraphicsTestSupport.h"
#include "graphics/bmp/BMPDecode.h"
#include "graphics/pictures/Picture.h"

namespace {

// The bytes placed so that the first byte after them is unreadable.
class GuardedBytes {
 public:
  explicit GuardedBytes(const std::vector<uint8_t>& bytes) {
    size_t page = (size_t)sysconf(_SC_PAGESIZE);
    // Rounds the size up to whole pages and adds one guard page. With 4096-byte pages, 100 bytes
    // take 1 + 1 = 2 pages, and no bytes take the guard page alone.
    mPages = (bytes.size() + page - 1) / page + 1;
    mBase = (uint8_t*)mmap(nullptr, mPages * page, PROT_READ | PROT_WRITE,
                           MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    mprotect(mBase + (mPages - 1) * page, page, PROT_NONE);
    // The bytes end exactly where the guard page begins: 100 bytes in a 4096-byte page start at
    // offset 3996. Empty input points straight at the guard page, so reading even one byte faults.
    data = mBase + (mPages - 1) * page - bytes.size();
    if (!bytes.empty()) memcpy(data, bytes.data(), bytes.size());
    size = (uint32_t)bytes.size();
  }
  ~GuardedBytes() { munmap(mBase, mPages * (size_t)sysconf(_SC_PAGESIZE)); }
  uint8_t* data;
  uint32_t size;

 private:
  uint8_t* mBase;
  size_t mPages;
};

// A linear congruential step that wraps at 32 bits. The low 8 bits, which repeat soonest in such a
// generator, are dropped, leaving a value from 0 to 0xFFFFFF.
uint32_t Next(uint32_t* seed) {
  *seed = *seed * 1103515245u + 12345u;
  return *seed >> 8;
}

// The seed depends only on the shape, so a fixture is the same on every run: 24 bits at 3 by 4
// gives 24030 + 4 = 24034. Up to 8 bits the pixels are palette indices, and colours must not be 0
// because it is the divisor; above that they are 0xRRGGBB values and the palette stays empty.
BMPFixture Fixture(int32_t bits, int32_t width, int32_t height, bool topDown, int32_t colours) {
  BMPFixture s;
  s.bits = bits;
  s.width = width;
  s.height = height;
  s.topDown = topDown;
  uint32_t seed = (uint32_t)(bits * 1000 + width * 10 + height);
  for (int32_t k = 0; bits <= 8 && k < colours; ++k) s.palette.push_back(Next(&seed) & 0xFFFFFF);
  for (int32_t i = 0; i < width * height; ++i)
    s.pixels.push_back(bits <= 8 ? Next(&seed) % colours : Next(&seed) & 0xFFFFFF);
  return s;
}

// Pixels are stored from the top row down whatever topDown says, so y is the row as seen in the
// picture. In a fixture 3 wide, x 1 and y 2 is pixel 2 * 3 + 1 = 7.
uint32_t Expected(const BMPFixture& s, int x, int y) {
  uint32_t v = s.pixels[(size_t)y * s.width + x];
  return s.bits <= 8 ? s.palette[v] : v;
}

// Header accepted and every row decoded.
bool Decodes(const GuardedBytes& bytes, BMPImage* image) {
  if (BMPReadHeader(bytes.data, bytes.size, image) != kBMPHeaderOk) return false;
  // Sized only after the header is accepted, so a huge width in a damaged file never reaches this
  // allocation.
  std::vector<uint8_t> row((size_t)image->width * 3);
  for (int32_t y = 0; y < image->height; ++y)
    if (!BMPDecodeRow(*image, y, row.data())) return false;
  return true;
}

struct FixtureCase {
  const char* name;
  int32_t bits, width, height;
  bool topDown, core;
  int32_t colours;
};

// BMP rows are padded to a multiple of 4 bytes, and the widths exercise that: 5 pixels of 4 bits
// fill 3 bytes and need 1 more, 5 pixels of 24 bits fill 15 and need 1, while 32-bit rows need
// none.
const FixtureCase kFixtures[] = {
    {"1 bit, width 9 (two bytes and two of padding), bottom-up", 1, 9, 4, false, false, 2},
    {"1 bit, core header, width 17, top-down", 1, 17, 3, true, true, 2},
    {"4 bits, width 5, top-down", 4, 5, 3, true, false, 16},
    {"4 bits, short palette, width 7, bottom-up", 4, 7, 2, false, false, 5},
    {"8 bits, width 7, bottom-up", 8, 7, 5, false, false, 256},
    {"8 bits, core header, width 3", 8, 3, 3, false, true, 40},
    {"24 bits, width 3 (three bytes of padding), bottom-up", 24, 3, 4, false, false, 0},
    {"24 bits, width 5, top-down", 24, 5, 2, true, false, 0},
    {"32 bits, width 5, bottom-up", 32, 5, 3, false, false, 0},
    {"32 bits, width 1, top-down", 32, 1, 6, true, false, 0},
};

BMPFixture FixtureOf(const FixtureCase& c) {
  BMPFixture s = Fixture(c.bits, c.width, c.height, c.topDown, c.colours);
  s.coreHeader = c.core;
  return s;
}

TEST(BMPDecode, EveryDepthDecodesToTheWrittenColours) {
  for (const FixtureCase& c : kFixtures) {
    SCOPED_TRACE(c.name);
    BMPFixture fixture = FixtureOf(c);
    GuardedBytes bytes(WriteBMP(fixture));
    BMPImage image;
    ASSERT_EQ(BMPReadHeader(bytes.data, bytes.size, &image), kBMPHeaderOk);
    EXPECT_EQ(image.width, c.width);
    EXPECT_EQ(image.height, c.height);
    std::vector<uint8_t> row((size_t)c.width * 3);
    for (int32_t y = 0; y < c.height; ++y) {
      ASSERT_TRUE(BMPDecodeRow(image, y, row.data()));
      for (int32_t x = 0; x < c.width; ++x) {
        // A decoded row holds red, green and blue in that order, the reverse of the order in a
        // 24-bit BMP file, so a missed swap shows up here.
        uint32_t got = (uint32_t)row[x * 3] << 16 | row[x * 3 + 1] << 8 | row[x * 3 + 2];
        ASSERT_EQ(got, Expected(fixture, x, y)) << "at " << x << "," << y;
      }
    }
  }
}

TEST(BMPDecode, OnePixelImagesUseTheirTwoPaletteEntries) {
  BMPFixture s = Fixture(1, 2, 1, false, 2);
  s.palette = {0x336699, 0xCC9900};
  // Fixed indices make sure both palette entries are used. The leftmost pixel is the highest bit
  // of the byte, so entry 1 (CC 99 00) has to come out first.
  s.pixels = {1, 0};
  GuardedBytes bytes(WriteBMP(s));
  BMPImage image;
  ASSERT_EQ(BMPReadHeader(bytes.data, bytes.size, &image), kBMPHeaderOk);
  uint8_t row[6];
  ASSERT_TRUE(BMPDecodeRow(image, 0, row));
  EXPECT_EQ(std::vector<uint8_t>(row, row + 6),
            (std::vector<uint8_t>{0xCC, 0x99, 0x00, 0x33, 0x66, 0x99}));
}

TEST(DrawablePaneFromBMP, PicturesArePixelExact) {
  REQUIRE_DISPLAY();
  for (const FixtureCase& c : kFixtures) {
    SCOPED_TRACE(c.name);
    BMPFixture fixture = FixtureOf(c);
    GuardedBytes bytes(WriteBMP(fixture));
    DrawablePane* pane = DrawablePaneFromBMP(bytes.data, bytes.size);
    ASSERT_NE(pane, nullptr);
    int32_t width = 0, height = 0;
    pane->GetSize(&width, &height);
    EXPECT_EQ(width, c.width);
    EXPECT_EQ(height, c.height);
    // The picture is 24 bits deep whatever the depth of the file, even for 1-bit data.
    EXPECT_EQ(pane->GetDepth(), 24);
    Pixels pixels(pane);
    for (int32_t y = 0; y < c.height; ++y)
      for (int32_t x = 0; x < c.width; ++x)
        ASSERT_EQ(pixels.at(x, y), Expected(fixture, x, y)) << "at " << x << "," << y;
    DrawableRelease(pane);
  }
}

// A good 24-bit and a good 8-bit file, then one change each.
struct DamageCase {
  const char* name;
  int32_t bits;
  std::function<void(std::vector<uint8_t>&)> damage;
};

// Overwrites 4 bytes in place, least significant first; the file must already reach at + 4.
void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v) { StoreLittle32(&b[at], v); }
void Put16(std::vector<uint8_t>& b, size_t at, uint16_t v) { StoreLittle16(&b[at], v); }

// Offsets count from the start of the file: a 14-byte file header, then a 40-byte info header
// ending at 54. Width is at 18, height at 22, planes at 26, bits at 28, compression at 30 and
// colours used at 46. Two values aim at arithmetic: 0x40000001 pixels of 4 bytes wrap to 4 in 32
// bits, and the height 0x80000000 is a negative number whose positive counterpart does not fit in
// an int32_t.
const DamageCase kDamaged[] = {
    {"empty", 24, [](std::vector<uint8_t>& b) { b.clear(); }},
    {"only the file header", 24, [](std::vector<uint8_t>& b) { b.resize(14); }},
    {"truncated in the info header", 24, [](std::vector<uint8_t>& b) { b.resize(40); }},
    {"one byte of pixels missing", 24, [](std::vector<uint8_t>& b) { b.pop_back(); }},
    {"truncated in the palette", 8, [](std::vector<uint8_t>& b) { b.resize(60); }},
    {"not BM", 24, [](std::vector<uint8_t>& b) { b[0] = 'X'; }},
    {"pixel offset past the end", 24, [](std::vector<uint8_t>& b) { Put32(b, 10, 0xFFFFFFF0); }},
    {"pixel offset one past the end", 24,
     [](std::vector<uint8_t>& b) { Put32(b, 10, (uint32_t)b.size() + 1); }},
    {"pixel offset inside the header", 24, [](std::vector<uint8_t>& b) { Put32(b, 10, 20); }},
    {"huge width", 24, [](std::vector<uint8_t>& b) { Put32(b, 18, 0x7FFFFFFF); }},
    {"huge height", 24, [](std::vector<uint8_t>& b) { Put32(b, 22, 0x7FFFFFFF); }},
    {"huge top-down height", 24, [](std::vector<uint8_t>& b) { Put32(b, 22, 0x80000000); }},
    {"rows whose size overflows 32 bits", 32,
     [](std::vector<uint8_t>& b) { Put32(b, 18, 0x40000001); }},
    {"too many pixels for the sides", 24, [](std::vector<uint8_t>& b) {
       // Each side is plausible alone, but rows of 90,000 bytes times 30,000 make 2,700,000,000
       // bytes, more than a signed 32-bit number holds.
       Put32(b, 18, 30000);
       Put32(b, 22, 30000);
     }},
    {"zero width", 24, [](std::vector<uint8_t>& b) { Put32(b, 18, 0); }},
    {"negative width", 24, [](std::vector<uint8_t>& b) { Put32(b, 18, (uint32_t)-3); }},
    {"zero height", 24, [](std::vector<uint8_t>& b) { Put32(b, 22, 0); }},
    {"16 bits a pixel", 24, [](std::vector<uint8_t>& b) { Put16(b, 28, 16); }},
    {"0 bits a pixel", 24, [](std::vector<uint8_t>& b) { Put16(b, 28, 0); }},
    {"0 planes", 24, [](std::vector<uint8_t>& b) { Put16(b, 26, 0); }},
    {"run-length compressed", 8, [](std::vector<uint8_t>& b) { Put32(b, 30, 1); }},
    {"bit fields on 24 bits", 24, [](std::vector<uint8_t>& b) { Put32(b, 30, 3); }},
    {"more colours used than the depth has", 8, [](std::vector<uint8_t>& b) { Put32(b, 46, 257); }},
    {"palette index past a palette cut by colours used", 8,
     [](std::vector<uint8_t>& b) { Put32(b, 46, 3); }},
    {"palette index past the palette", 8, [](std::vector<uint8_t>& b) {
       // Pixel data right after 4 palette entries: the rows' indices reach 9.
       std::vector<uint8_t> rows(b.begin() + LoadLittle32(&b[10]), b.end());
       // Keeps the 54 header bytes and 4 palette entries of 4 bytes, 70 in all. The rows had to be
       // copied out first, because this cuts them off.
       b.resize(54 + 16);
       b.insert(b.end(), rows.begin(), rows.end());
       Put32(b, 10, 54 + 16);
     }},
};

std::vector<uint8_t> GoodFile(int32_t bits) {
  BMPFixture s = bits == 8 ? Fixture(8, 6, 4, false, 10) : Fixture(bits, 6, 4, false, 0);
  // Turns every index into 9 or 8, valid with 10 colours but out of range once a case cuts the
  // palette to 3 or 4 entries.
  for (uint32_t& p : s.pixels)
    if (bits == 8) p = 9 - p % 2;  // indices 8 and 9 only
  return WriteBMP(s);
}

TEST(BMPDecode, DamagedFilesGiveNothing) {
  for (const DamageCase& c : kDamaged) {
    SCOPED_TRACE(c.name);
    std::vector<uint8_t> file = GoodFile(c.bits);
    {
      GuardedBytes good(file);
      BMPImage image;
      // Proves the file good before it is changed, so the refusal below can only come from the
      // damage.
      ASSERT_TRUE(Decodes(good, &image)) << "the undamaged file decodes";
    }
    c.damage(file);
    GuardedBytes bytes(file);
    BMPImage image;
    EXPECT_FALSE(Decodes(bytes, &image));
    // The decoder is checked on every machine, the pane only where there is a display.
    if (HaveDisplay()) EXPECT_EQ(DrawablePaneFromBMP(bytes.data, bytes.size), nullptr);
  }
  EXPECT_EQ(DrawablePaneFromBMP(nullptr, 100), nullptr);
}

TEST(BMPDecode, AnUnknownHeaderSizeIsReportedAndGivesNothing) {
  std::vector<uint8_t> file = GoodFile(24);
  // Offset 14 holds the size of the info header. 108 is neither the 40 of the plain header nor the
  // 12 of the core one.
  Put32(file, 14, 108);
  GuardedBytes bytes(file);
  BMPImage image;
  EXPECT_EQ(BMPReadHeader(bytes.data, bytes.size, &image), kBMPHeaderUnsupported);
  // Capturing starts after the direct header call, so the single report expected below belongs to
  // DrawablePaneFromBMP.
  FailureCapture failures;
  EXPECT_EQ(DrawablePaneFromBMP(bytes.data, bytes.size), nullptr);
  ASSERT_EQ(failures.texts().size(), 1u);
  EXPECT_EQ(failures.Count("Common/drawable"), 1);
}

TEST(BMPDecode, BitFieldsOfThePlainByteOrderAreRead) {
  BMPFixture s = Fixture(32, 3, 2, false, 0);
  std::vector<uint8_t> file = WriteBMP(s);
  std::vector<uint8_t> masks(12);
  StoreLittle32(&masks[0], QN_BMP_MASK_RED);
  StoreLittle32(&masks[4], QN_BMP_MASK_GREEN);
  StoreLittle32(&masks[8], QN_BMP_MASK_BLUE);
  // The three masks go between the 54 header bytes and the pixels, which moves the pixels to 66.
  // The stored pixel offset has to follow, or the masks would be read as pixels.
  file.insert(file.begin() + 54, masks.begin(), masks.end());
  Put32(file, 10, 54 + 12);
  Put32(file, 30, QN_BMP_COMPRESSION_BITFIELDS);
  GuardedBytes bytes(file);
  BMPImage image;
  ASSERT_TRUE(Decodes(bytes, &image));
  // Replaces the red mask, the first of the three. The earlier GuardedBytes has its own copy of
  // the file, so the change needs a new one.
  Put32(file, 54, 0x0000FF00);  // another byte order: not read
  GuardedBytes swapped(file);
  EXPECT_FALSE(Decodes(swapped, &image));
}

TEST(PictureResource, ABMPResourceBecomesAPictureOfItsSize) {
  REQUIRE_DISPLAY();
  GuardedBytes bytes(WriteBMP(Fixture(24, 7, 3, false, 0)));
  RuntimeObject* picture = PictureFromBMP(bytes.data, bytes.size);
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(pictureWidthGetter(picture, 0), 7);
  EXPECT_EQ(pictureHeightGetter(picture, 0), 3);
  RuntimeUnlockObject(picture);
  // 20 bytes end inside the info header, so no picture is made.
  EXPECT_EQ(PictureFromBMP(bytes.data, 20), nullptr);
}

}  // namespace
