// Pictures and sounds from Unix files: the kind of a picture file, bitmaps
// written byte for byte, damaged files that give no picture, and the sound
// files recognised by their first bytes.
#include <errno.h>
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <random>
#include <string>
#include <vector>

#include "FilesTestSupport.h"
#include "graphics/GraphicsTestSupport.h"
#include "builtins/BuiltinsLayer.h"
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
