// Pictures and sounds from Unix files: the kind of a picture file, bitmaps
// written byte for byte, damaged files that give no picture, and the sound
// files recognised by their first bytes.
#include <errno.h>
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "FilesTestSupport.h"
#include "graphics/GraphicsTestSupport.h"
#include "builtins/BuiltinsLayer.h"
#include "files/media/PictureFileEnd.h"
#include "files/media/PictureFileHeader.h"
#include "files/media/PictureFiles.h"
#include "files/media/SoundFiles.h"
#include "graphics/bmp/BMPDecode.h"
#include "graphics/bmp/BMPFormat.h"
#include "graphics/port/DrawablePane.h"
#include "graphics/pictures/Picture.h"
#include "graphics/sound/Sound.h"
#include "objects/classes/DefinitionQueries.h"
#include "support/records/ByteOrder.h"

namespace {

class PictureFilesTest : public ::testing::Test {
 protected:
  void SetUp() override { RegisterBuiltinsLayer(); }
  TempTree tree;
};

// A 24-bit bitmap file of pixel(x, y) -> 0xRRGGBB.
template <typename Pixel>
std::string Bitmap(int32_t width, int32_t height, Pixel pixel) {
  BMPFixture fixture{24, width, height};
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width; ++x) fixture.pixels.push_back(pixel(x, y));
  std::vector<uint8_t> bytes = WriteBMP(fixture);
  return std::string(bytes.begin(), bytes.end());
}

// The pixel rows a saved bitmap holds: bottom-up, blue, green, red, each
// padded with zeros to 4 bytes.
template <typename Pixel>
std::string SavedRows(int32_t width, int32_t height, Pixel pixel) {
  std::string rows;
  for (int32_t y = height - 1; y >= 0; --y) {
    std::string row;
    for (int32_t x = 0; x < width; ++x) {
      uint32_t v = pixel(x, y);
      row += {(char)(v & 0xFF), (char)(v >> 8 & 0xFF), (char)(v >> 16 & 0xFF)};
    }
    rows += row + std::string((4 - row.size() % 4) % 4, '\0');
  }
  return rows;
}

uint32_t Checks(int32_t x, int32_t y) {
  static const uint32_t kColours[] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF, 0x000000};
  return kColours[(x + 2 * y) % 5];
}

// A PNG of the checks, written by gdk-pixbuf.
std::string Png(int32_t width, int32_t height) {
  GdkPixbuf* pixbuf = gdk_pixbuf_new(GDK_COLORSPACE_RGB, FALSE, 8, width, height);
  guchar* pixels = gdk_pixbuf_get_pixels(pixbuf);
  int stride = gdk_pixbuf_get_rowstride(pixbuf);
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width; ++x) {
      uint32_t v = (uint32_t)(x * 2654435761u ^ y * 40503u);
      guchar* p = pixels + y * stride + x * 3;
      p[0] = v >> 16 & 0xFF, p[1] = v >> 8 & 0xFF, p[2] = v & 0xFF;
    }
  gchar* buffer = nullptr;
  gsize size = 0;
  gdk_pixbuf_save_to_buffer(pixbuf, &buffer, &size, "png", nullptr, nullptr);
  g_object_unref(pixbuf);
  std::string bytes(buffer, size);
  g_free(buffer);
  return bytes;
}

int32_t Kind(TempTree& tree, const std::string& name, const std::string& bytes) {
  WriteFile(tree.Path(name), bytes);
  return PictureKindForFile(*Item(tree.Path(name)));
}

TEST_F(PictureFilesTest, KindsComeFromTheExtensionWithoutCaseThenFromBitmapBytes) {
  struct Case {
    const char* name;
    const char* bytes;
    int32_t kind;
  } cases[] = {
      {"a.xpm", "", kPictureFileXPM},    {"a.XBM", "", kPictureFileXBM},
      {"a.JPG", "", kPictureFileJPEG},   {"a.Jpeg", "", kPictureFileJPEG},
      {"a.png", "BM", kPictureFilePNG},  {"a.tif", "", kPictureFileTIFF},
      {"a.TIFF", "", kPictureFileTIFF},  {"a.gif", "", kPictureFileGIF},
      {"noextension", "BMxx", kPictureFileBMP},
      {"a.bmp", "BM", kPictureFileBMP},  {"a.png.txt", "MB", kPictureFileUnknown},
      {"short", "B", kPictureFileUnknown},  {"empty", "", kPictureFileUnknown},
      {"png", "", kPictureFileUnknown},  // no dot: no extension
  };
  for (const Case& c : cases) EXPECT_EQ(c.kind, Kind(tree, c.name, c.bytes)) << c.name;
  EXPECT_EQ(kPictureFileUnknown, PictureKindForFile(*Item(tree.Path("missing"))));
}

// The whole file that saving the picture writes.
std::string Saved(TempTree& tree, RuntimeObject* picture, const std::string& name) {
  auto item = Item(tree.Path(name));
  EXPECT_TRUE(item->SaveAsPicture(picture, 0));
  return ReadFile(tree.Path(name));
}

TEST_F(PictureFilesTest, SavedBitmapsCarryTheHeaderPaddedRowsAndTheResolution) {
  REQUIRE_DISPLAY();
  std::string source = Bitmap(3, 2, Checks);
  RuntimeObject* picture = PictureFromBMP((const uint8_t*)source.data(), (uint32_t)source.size());
  ASSERT_NE(nullptr, picture);
  std::string bytes = Saved(tree, picture, "out");
  ASSERT_EQ(54u + 2 * 12, bytes.size());
  const uint8_t* b = (const uint8_t*)bytes.data();
  EXPECT_EQ('B', b[0]);
  EXPECT_EQ('M', b[1]);
  EXPECT_EQ(78u, LoadLittle32(b + 2));
  EXPECT_EQ(54u, LoadLittle32(b + 10));
  EXPECT_EQ(40u, LoadLittle32(b + 14));
  EXPECT_EQ(3u, LoadLittle32(b + 18));
  EXPECT_EQ(2u, LoadLittle32(b + 22));
  EXPECT_EQ(24u, LoadLittle16(b + 28));
  EXPECT_EQ(2834u, LoadLittle32(b + 38));  // 72 dpi, truncated
  EXPECT_EQ(2834u, LoadLittle32(b + 42));
  // Pixels as they went in, padding bytes zero.
  EXPECT_EQ(SavedRows(3, 2, Checks), bytes.substr(54));

  // The drawable's resolution, in pixels per metre.
  Drawable* drawable = reinterpret_cast<PictureObject*>(picture)->drawable;
  drawable->SetHRes(300);
  drawable->SetVRes(96);
  bytes = Saved(tree, picture, "out");
  EXPECT_EQ(11811u, LoadLittle32(bytes.data() + 38));
  EXPECT_EQ(3779u, LoadLittle32(bytes.data() + 42));
  RuntimeUnlockObject(picture);
}

TEST_F(PictureFilesTest, APictureWithoutPixelsLeavesTheFileAlone) {
  WriteFile(tree.Path("keep"), "precious");
  RuntimeObject* empty = PictureNewWithDrawable(nullptr);
  ASSERT_NE(nullptr, empty);
  auto item = Item(tree.Path("keep"));
  EXPECT_FALSE(item->SaveAsPicture(empty, 0));
  EXPECT_FALSE(item->SaveAsPicture(nullptr, 0));
  EXPECT_EQ("precious", ReadFile(tree.Path("keep")));
  RuntimeUnlockObject(empty);
}

TEST_F(PictureFilesTest, AnUnwritableFileIsNotWritten) {
  REQUIRE_DISPLAY();
  std::string source = Bitmap(2, 2, Checks);
  RuntimeObject* picture = PictureFromBMP((const uint8_t*)source.data(), (uint32_t)source.size());
  ASSERT_NE(nullptr, picture);
  auto item = Item(tree.Path("no/such/folder/out.bmp"));
  EXPECT_FALSE(item->SaveAsPicture(picture, 0));
  EXPECT_EQ(ENOENT, item->lastError);
  RuntimeUnlockObject(picture);
}

// Opens the bytes as a file of that name: the picture's size, or -1 for
// none.
std::pair<int32_t, int32_t> Open(TempTree& tree, const std::string& name,
                                 const std::string& bytes) {
  WriteFile(tree.Path(name), bytes);
  auto item = Item(tree.Path(name));
  RuntimeObject* picture = item->OpenAsPicture(0);
  if (!picture) return {-1, -1};
  std::pair<int32_t, int32_t> size{pictureWidthGetter(picture, 0),
                                   pictureHeightGetter(picture, 0)};
  RuntimeUnlockObject(picture);
  return size;
}

TEST_F(PictureFilesTest, DamagedPictureFilesGiveNoPicture) {
  REQUIRE_DISPLAY();
  std::string png = Png(40, 30);
  std::string bmp = Bitmap(7, 5, Checks);
  ASSERT_EQ(std::make_pair(40, 30), Open(tree, "whole.png", png));
  ASSERT_EQ(std::make_pair(7, 5), Open(tree, "whole", bmp));
  // Every cut of the bitmap, and cuts across the PNG's chunks.
  for (size_t n = 0; n < bmp.size(); ++n)
    EXPECT_EQ(-1, Open(tree, "cut", bmp.substr(0, n)).first) << "bitmap cut at " << n;
  for (size_t n = 0; n < png.size(); n += png.size() / 40 + 1)
    EXPECT_EQ(-1, Open(tree, "cut.png", png.substr(0, n)).first) << "PNG cut at " << n;
  // Stirred bytes: a picture no larger than the original, or none.
  std::mt19937 random(47);
  for (int i = 0; i < 40; ++i) {
    std::string damaged = i % 2 ? png : bmp;
    for (int k = 0; k < 4; ++k)
      damaged[random() % damaged.size()] = (char)random();
    auto size = Open(tree, i % 2 ? "stirred.png" : "stirred", damaged);
    if (size.first != -1) {
      EXPECT_LE(size.first, i % 2 ? 40 : 7) << "case " << i;
      EXPECT_LE(size.second, i % 2 ? 30 : 5) << "case " << i;
    }
  }
}

// An XPM file of one row, width pixels of one colour.
std::string XpmRow(int32_t width) {
  return "/* XPM */\nstatic char * row[] = {\n\"" + std::to_string(width) +
         " 1 1 1\",\n\"a c #FF0000\",\n\"" + std::string(width, 'a') + "\"};\n";
}

TEST_F(PictureFilesTest, PicturesWiderThanTheDisplayTakesAreRefusedBeforeAnyPixmap) {
  REQUIRE_DISPLAY();
  // The X server refuses a pixmap side above 32767, and GDK ends the
  // process on that refusal: such a file is no picture.
  EXPECT_EQ(std::make_pair(32767, 1), Open(tree, "widest.xpm", XpmRow(32767)));
  EXPECT_EQ(-1, Open(tree, "wider.xpm", XpmRow(32768)).first);
  EXPECT_EQ(-1, Open(tree, "wide.xpm", XpmRow(70000)).first);
}

// The size an XPM or XBM file declares is read before gdk-pixbuf's readers
// see it: they make their tables and pixels from it first (a hundred
// bytes could ask for gigabytes).
TEST(PictureTextHeader, DeclaredSidesPixelsAndColoursAreBoundedBeforeReading) {
  auto xpm = [](const std::string& values) {
    return "/* XPM */\nstatic char * p[] = {\n\"" + values + "\",\n\"a c #FF0000\",\n\"a\"};\n";
  };
  auto xbm = [](const std::string& width, const std::string& height) {
    return "#define p_width " + width + "\n#define p_height " + height +
           "\nstatic unsigned char p_bits[] = {0x01};\n";
  };
  struct Case {
    std::string bytes;
    bool fits;
  } cases[] = {
      {xpm("1 1 1 1"), true},
      {xpm("32767 1 1 1"), true},
      {xpm("32768 1 1 1"), false},
      {xpm("8192 8192 1 1"), true},  // the most pixels a picture holds
      {xpm("8193 8192 1 1"), false},
      {xpm("0 5 1 1"), false},
      {xpm("5 -1 1 1"), false},
      {xpm("99999999999999999999999 1 1 1"), false},
      {xpm("2 2 16000000 31"), false},  // more colours than the file can define
      {xpm("2 2 1 32"), false},
      {xpm("2 2"), false},
      {xbm("3", "2"), true},
      {xbm("3", "2147483648"), false},
      {xbm("40000", "1"), false},
      {"/* a comment */\n" + xbm("3", "2"), true},
      {"#define p_width 3\n", false},  // no height
      // Other formats are left to their readers.
      {"GIF89a", true},
      {std::string("\x89PNG\r\n\x1A\n", 8), true},
      {"", true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.fits, PictureTextHeaderFits(c.bytes, (int64_t)c.bytes.size(), kBMPMaxSide,
                                            kBMPMaxPixels))
        << c.bytes;
}

// A picture's pixels saved by gdk-pixbuf in the format.
std::string Saved(const char* format, int32_t width, int32_t height) {
  GdkPixbuf* pixbuf = gdk_pixbuf_new(GDK_COLORSPACE_RGB, FALSE, 8, width, height);
  gdk_pixbuf_fill(pixbuf, 0x336699FF);
  gchar* buffer = nullptr;
  gsize size = 0;
  gdk_pixbuf_save_to_buffer(pixbuf, &buffer, &size, format, nullptr, nullptr);
  g_object_unref(pixbuf);
  std::string bytes(buffer ? buffer : "", size);
  g_free(buffer);
  return bytes;
}

// Every kind reaches the reader its bytes call for, whatever the name; an
// XBM file, whose bytes tell no reader it is one, the reader its name
// calls for. A cut one gives no picture.
TEST_F(PictureFilesTest, EachKindOpensByItsBytesElseByItsName) {
  REQUIRE_DISPLAY();
  // A 2 by 1 GIF of one colour.
  const std::string gif("GIF89a\x02\x00\x01\x00\x80\x00\x00\x33\x66\x99\x00\x00\x00"
                        ",\x00\x00\x00\x00\x02\x00\x01\x00\x00\x02\x02\x44\x01\x00;",
                        35);
  const std::string xbm =
      "#define p_width 5\n#define p_height 2\nstatic unsigned char p_bits[] = {\n0x1f, 0x00};\n";
  const std::string xpm = XpmRow(6);
  struct Case {
    const char* name;
    std::string bytes;
    std::pair<int32_t, int32_t> size;
  } cases[] = {
      {"a.png", Saved("png", 4, 3), {4, 3}},     {"a.jpg", Saved("jpeg", 5, 2), {5, 2}},
      {"a.tif", Saved("tiff", 3, 3), {3, 3}},    {"a.gif", gif, {2, 1}},
      {"a.xbm", xbm, {5, 2}},                    {"a.xpm", xpm, {6, 1}},
      {"png.jpg", Saved("png", 4, 3), {4, 3}},   {"jpeg.gif", Saved("jpeg", 5, 2), {5, 2}},
      {"xpm.png", xpm, {6, 1}},                  {"xbm.png", xbm, {-1, -1}},
      {"cut.gif", gif.substr(0, 30), {-1, -1}},  {"cut.xbm", xbm.substr(0, 50), {-1, -1}},
  };
  for (const Case& c : cases) EXPECT_EQ(c.size, Open(tree, c.name, c.bytes)) << c.name;
}

// Picture files made here byte by byte: a GIF whose frames are smaller
// than its screen, and an interlaced PNG (gdk-pixbuf writes neither).

// A GIF89a of a width x height screen with a table of two colours
// (0x336699 and black) and a 1 x 1 frame of the first at each place.
std::string Gif(int width, int height, const std::vector<std::pair<int, int>>& frames) {
  auto le16 = [](int v) { return std::string{(char)(v & 0xFF), (char)(v >> 8 & 0xFF)}; };
  std::string bytes = "GIF89a" + le16(width) + le16(height) + std::string("\x80\x00\x00", 3) +
                      std::string("\x33\x66\x99\x00\x00\x00", 6);
  for (auto [x, y] : frames)
    // The frame's place and size, no table of its own, then its pixel:
    // codes of 3 bits, clear (4), colour 0, end (5).
    bytes += "," + le16(x) + le16(y) + le16(1) + le16(1) + std::string("\x00\x02\x02\x44\x01\x00", 6);
  return bytes + ";";
}

uint32_t Crc32(const std::string& bytes) {
  uint32_t c = 0xFFFFFFFFu;
  for (unsigned char b : bytes) {
    c ^= b;
    for (int k = 0; k < 8; ++k) c = c >> 1 ^ (0xEDB88320u & (0u - (c & 1)));
  }
  return ~c;
}

std::string Big32(uint32_t v) {
  return {(char)(v >> 24), (char)(v >> 16 & 0xFF), (char)(v >> 8 & 0xFF), (char)(v & 0xFF)};
}

std::string Chunk(const std::string& type, const std::string& data) {
  return Big32((uint32_t)data.size()) + type + data + Big32(Crc32(type + data));
}

// The pixels of the PNG test pictures.
uint32_t Noise(int32_t x, int32_t y) { return (uint32_t)(x * 2654435761u ^ y * 40503u) & 0xFFFFFF; }

// An 8-bit RGB PNG of Noise, interlaced (Adam7), its data stored without
// compression (one stored deflate block).
std::string InterlacedPng(int32_t width, int32_t height) {
  static const int kPasses[7][4] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                    {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
  std::string raw;
  for (const int* pass : kPasses)
    for (int32_t y = pass[1]; y < height; y += pass[3]) {
      if (pass[0] >= width) break;
      raw += '\0';  // no filter
      for (int32_t x = pass[0]; x < width; x += pass[2]) {
        uint32_t v = Noise(x, y);
        raw += {(char)(v >> 16), (char)(v >> 8 & 0xFF), (char)(v & 0xFF)};
      }
    }
  uint32_t a = 1, b = 0;  // Adler-32
  for (unsigned char c : raw) a = (a + c) % 65521, b = (b + a) % 65521;
  uint16_t n = (uint16_t)raw.size();
  std::string zlib = std::string("\x78\x01\x01", 3) +
                     std::string{(char)(n & 0xFF), (char)(n >> 8), (char)(~n & 0xFF),
                                 (char)(~n >> 8 & 0xFF)} +
                     raw + Big32(b << 16 | a);
  return std::string("\x89PNG\r\n\x1A\n", 8) +
         Chunk("IHDR", Big32(width) + Big32(height) + std::string("\x08\x02\x00\x00\x01", 5)) +
         Chunk("IDAT", zlib) + Chunk("IEND", "");
}

// An 8 x 16 grey progressive JPEG (libjpeg's jpeg_simple_progression:
// ten scans, the first of DC coefficients only).
const std::string kProgressiveJpeg(
    "\xff\xd8\xff\xdb\x00\x43\x00\x10\x0b\x0c\x0e\x0c\x0a\x10\x0e\x0d\x0e\x12\x11\x10\x13\x18\x28\x1a"
    "\x18\x16\x16\x18\x31\x23\x25\x1d\x28\x3a\x33\x3d\x3c\x39\x33\x38\x37\x40\x48\x5c\x4e\x40\x44\x57"
    "\x45\x37\x38\x50\x6d\x51\x57\x5f\x62\x67\x68\x67\x3e\x4d\x71\x79\x70\x64\x78\x5c\x65\x67\x63\xff"
    "\xc2\x00\x0b\x08\x00\x10\x00\x08\x01\x01\x11\x00\xff\xc4\x00\x15\x00\x01\x01\x00\x00\x00\x00\x00"
    "\x00\x00\x00\x00\x00\x00\x00\x00\x00\x01\x02\xff\xda\x00\x08\x01\x01\x00\x00\x00\x01\x2b\xff\xc4"
    "\x00\x17\x10\x00\x03\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x01\x02\x04\x22\xff"
    "\xda\x00\x08\x01\x01\x00\x01\x05\x02\x94\x05\x56\xc4\xbf\xff\xc4\x00\x19\x10\x01\x00\x02\x03\x00"
    "\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x01\x00\x12\x21\x31\x51\xff\xda\x00\x08\x01\x01\x00"
    "\x06\x3f\x02\xb3\xa2\x3d\x71\x3f\xff\xc4\x00\x19\x10\x00\x02\x03\x01\x00\x00\x00\x00\x00\x00\x00"
    "\x00\x00\x00\x00\x00\x01\x11\x00\x21\x31\xa1\xff\xda\x00\x08\x01\x01\x00\x01\x3f\x21\xc8\x20\x64"
    "\xc2\xa2\x52\x46\xb5\xef\x1c\xff\xda\x00\x08\x01\x01\x00\x00\x00\x10\x7f\xff\xc4\x00\x1a\x10\x01"
    "\x00\x03\x00\x03\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x01\x00\x11\x21\x61\x71\xf1\xff\xda"
    "\x00\x08\x01\x01\x00\x01\x3f\x10\x54\x96\xf5\x96\x80\xb5\xc9\xd9\x1a\x5a\x63\x8c\x7a\x9f\xff\xd9",
    312);

// The pixels of the picture the file opens as (none: empty).
std::vector<uint32_t> OpenPixels(TempTree& tree, const std::string& name, const std::string& bytes) {
  WriteFile(tree.Path(name), bytes);
  RuntimeObject* picture = Item(tree.Path(name))->OpenAsPicture(0);
  if (!picture) return {};
  Pixels pixels(static_cast<DrawablePane*>(reinterpret_cast<PictureObject*>(picture)->drawable));
  RuntimeUnlockObject(picture);
  return pixels.values;
}

// A picture opens when its reader finished it, whether or not the reader
// reported every row as it went (a GIF's frames may cover a part of its
// screen; an interlaced PNG comes in passes), and every cut of the file is
// refused, also where the reader makes every row of it anyway (an
// interlaced PNG after its first pass, a JPEG whose missing rows the
// reader makes grey).
TEST_F(PictureFilesTest, PicturesTheirReadersFinishedOpenAndEveryCutIsRefused) {
  REQUIRE_DISPLAY();
  struct Case {
    const char* name;
    std::string bytes;
    std::pair<int32_t, int32_t> size;
  } cases[] = {
      {"frame.gif", Gif(3, 2, {{1, 1}}), {3, 2}},
      {"frames.gif", Gif(4, 3, {{0, 0}, {3, 2}}), {4, 3}},
      {"interlaced.png", InterlacedPng(19, 13), {19, 13}},
      {"narrow.png", InterlacedPng(1, 9), {1, 9}},
      {"plain.png", Png(24, 20), {24, 20}},
      {"baseline.jpg", Saved("jpeg", 48, 40), {48, 40}},
      {"progressive.jpg", kProgressiveJpeg, {8, 16}},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(c.size, Open(tree, c.name, c.bytes)) << c.name;
    size_t step = c.bytes.size() / 50 + 1;
    for (size_t n = 0; n < c.bytes.size(); n += n + step < c.bytes.size() ? step : 1)
      EXPECT_EQ(-1, Open(tree, c.name, c.bytes.substr(0, n)).first) << c.name << " cut at " << n;
  }
}

TEST_F(PictureFilesTest, FinishedPicturesHoldTheirPixels) {
  REQUIRE_DISPLAY();
  // The GIF's one frame in its place; the rest of its screen is clear,
  // which a picture shows white.
  std::vector<uint32_t> gif = OpenPixels(tree, "frame.gif", Gif(3, 2, {{1, 1}}));
  EXPECT_EQ((std::vector<uint32_t>{0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0x336699, 0xFFFFFF}),
            gif);
  // Every pass of the interlaced PNG, each pixel as written.
  std::vector<uint32_t> png = OpenPixels(tree, "interlaced.png", InterlacedPng(19, 13));
  ASSERT_EQ(19u * 13u, png.size());
  for (int32_t y = 0; y < 13; ++y)
    for (int32_t x = 0; x < 19; ++x)
      EXPECT_EQ(Noise(x, y), png[(size_t)(y * 19 + x)]) << x << ", " << y;
}

// The end marks, whatever pieces the bytes come in: a JPEG's EOI is found
// only as a marker, never inside a segment (an EXIF thumbnail ends in one)
// or in scan data; bytes after it do not matter.
TEST(PictureFileEnd, EndMarksAreFoundByWalkingChunksAndSegments) {
  std::string png = InterlacedPng(5, 4);
  std::string thumbnail("\xff\xe1\x00\x08" "Ex\xff\xd9\x00\x00", 10);  // an APP1 segment
  std::string jpeg = kProgressiveJpeg.substr(0, 2) + thumbnail + kProgressiveJpeg.substr(2);
  struct Case {
    const char* what;
    std::string bytes;
    PictureFileEnd::FileFormat format;
    bool reached;
  } cases[] = {
      {"png", png, PictureFileEnd::kPNG, true},
      {"png without its end's CRC", png.substr(0, png.size() - 1), PictureFileEnd::kPNG, false},
      {"png with a chunk longer than any",
       png.substr(0, 8) + std::string("\xff\xff\xff\xff" "IDAT", 8) + png.substr(8),
       PictureFileEnd::kPNG, false},
      {"jpeg", jpeg, PictureFileEnd::kJPEG, true},
      {"jpeg cut after its thumbnail", jpeg.substr(0, 200), PictureFileEnd::kJPEG, false},
      {"jpeg without its end", jpeg.substr(0, jpeg.size() - 2), PictureFileEnd::kJPEG, false},
      {"jpeg with bytes after its end", jpeg + "trailer", PictureFileEnd::kJPEG, true},
      {"jpeg with a segment length below its own two bytes",
       std::string("\xff\xd8\xff\xe0\x00\x01\xff\xd9", 8), PictureFileEnd::kJPEG, false},
      {"gif", Gif(1, 1, {{0, 0}}), PictureFileEnd::kUnknown, false},
      {"nothing", "", PictureFileEnd::kUnknown, false},
  };
  for (const Case& c : cases)
    for (size_t piece : {c.bytes.size() + 1, (size_t)1, (size_t)7}) {
      PictureFileEnd end;
      for (size_t at = 0; at < c.bytes.size(); at += piece)
        end.Read((const uint8_t*)c.bytes.data() + at, std::min(piece, c.bytes.size() - at));
      EXPECT_EQ(c.format, end.Format()) << c.what << " in pieces of " << piece;
      EXPECT_EQ(c.reached, end.Reached()) << c.what << " in pieces of " << piece;
    }
}

TEST_F(PictureFilesTest, BitmapBytesAreReadAsABitmapUnderAnyName) {
  REQUIRE_DISPLAY();
  std::string bmp = Bitmap(7, 5, Checks);
  EXPECT_EQ(std::make_pair(7, 5), Open(tree, "bitmap.png", bmp));
  // A header length of nearly 4 GB: gdk-pixbuf's reader asked for that
  // much before looking at it; the bitmap decoder refuses the header.
  std::string lying = bmp;
  lying[14] = lying[15] = lying[16] = 0, lying[17] = (char)0xFC;
  EXPECT_EQ(-1, Open(tree, "lying.gif", lying).first);
}

TEST_F(PictureFilesTest, RiffAndFormFilesBecomeSounds) {
  auto IsSound = [&](const std::string& name, const std::string& bytes) {
    WriteFile(tree.Path(name), bytes);
    RuntimeObject* sound = Item(tree.Path(name))->OpenAsSound();
    bool isSound = sound && RuntimeObjectIsaDefinition(sound, SoundClassDefinition());
    EXPECT_TRUE(!sound || isSound) << name;
    RuntimeUnlockObject(sound);
    return isSound;
  };
  EXPECT_TRUE(IsSound("tone.wav", "RIFF....WAVE"));
  EXPECT_TRUE(IsSound("tone", "FORM....AIFF"));
  EXPECT_FALSE(IsSound("song.mp3", "ID3\x03"));
  EXPECT_FALSE(IsSound("short.wav", "RIF"));
  EXPECT_FALSE(Item(tree.Path("missing.wav"))->OpenAsSound());
}

}  // namespace
