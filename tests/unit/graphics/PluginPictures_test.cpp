// Pictures and Graphics objects as plug-ins reach them: pictures built from
// pixel buffers of every layout (and the buffers refused, read only within
// their rows), the mask made only on request, pixel descriptions whose
// locks balance, and the text style of a Graphics object's port.
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <vector>

#include "GraphicsTestSupport.h"
#include "graphics/pictures/Picture.h"
#include "graphics/pictures/RuntimeGraphics.h"
#include "graphics/plugins/PluginGraphics.h"
#include "support/strings/String.h"

namespace {

class PluginPictures : public ::testing::Test {
 protected:
  void SetUp() override { REQUIRE_DISPLAY(); }
  void TearDown() override {
    for (RuntimeObject* o : held) RuntimeUnlockObject(o);
  }
  RuntimeObject* Hold(RuntimeObject* o) {
    held.push_back(o);
    return o;
  }
  std::vector<RuntimeObject*> held;
};

// Colours of a 3 x 2 picture, rows from the top.
constexpr uint32_t kColours[2][3] = {{0xFF0000, 0x00FF00, 0x0000FF},
                                     {0x102030, 0xFFFFFF, 0x000000}};

// The pixels in the type's byte order, rows rowBytes apart; bytes between
// rows are 0xEE so that a row read from the wrong place shows.
std::vector<uint8_t> Buffer(int32_t type, int32_t rowBytes) {
  std::vector<uint8_t> bytes((size_t)rowBytes * 2, 0xEE);
  int32_t size = type <= 2 ? 3 : 4;
  for (int y = 0; y < 2; y++)
    for (int x = 0; x < 3; x++) {
      uint8_t r = kColours[y][x] >> 16, g = kColours[y][x] >> 8, b = kColours[y][x];
      uint8_t* p = &bytes[(size_t)y * rowBytes + x * size];
      switch (type) {
        case 1: p[0] = r, p[1] = g, p[2] = b; break;
        case 2: p[0] = b, p[1] = g, p[2] = r; break;
        case 3: p[0] = 0x77, p[1] = r, p[2] = g, p[3] = b; break;
        case 4: p[0] = b, p[1] = g, p[2] = r, p[3] = 0x77; break;
      }
    }
  return bytes;
}

TEST_F(PluginPictures, EveryPixelTypeGivesThePicturesColours) {
  struct Case {
    int32_t type, rowBytes;
  } cases[] = {{1, 9}, {2, 9}, {2, 16}, {3, 12}, {4, 12}, {4, 20}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.type << ", row bytes " << c.rowBytes);
    std::vector<uint8_t> bytes = Buffer(c.type, c.rowBytes);
    RuntimeObject* pic = Hold(QUILBuildPictureFromBuffer(3, 2, c.type, bytes.data(), c.rowBytes));
    ASSERT_NE(pic, nullptr);
    EXPECT_EQ(pictureWidthGetter(pic, 0), 3);
    EXPECT_EQ(pictureHeightGetter(pic, 0), 2);
    EXPECT_EQ(PictureDepthGetter(pic, 0), 24);
    Pixels p(PictureGetPane(pic));
    for (int y = 0; y < 2; y++)
      for (int x = 0; x < 3; x++) EXPECT_EQ(p.at(x, y), kColours[y][x]) << x << "," << y;
  }
}

TEST_F(PluginPictures, RefusedBuffersGiveNull) {
  static uint8_t small[64];
  struct Case {
    const char* what;
    int32_t width, height, type;
    const void* buffer;
    int32_t rowBytes;
  } cases[] = {
      {"null buffer", 2, 2, 1, nullptr, 6},
      {"width 0", 0, 2, 1, small, 6},
      {"negative height", 2, -1, 1, small, 6},
      {"type 0", 2, 2, 0, small, 8},
      {"type 5", 2, 2, 5, small, 8},
      {"row shorter than its pixels", 3, 2, 3, small, 11},
      {"negative row length", 2, 2, 1, small, -6},
      // width x 4 wraps to a small positive number in 32 bits.
      {"row length that wraps in 32 bits", 0x40000001, 1, 3, small, 64},
      // 32767 x 32767 x 3 bytes: more than a 32-bit process can hold.
      {"huge width x height", 32767, 32767, 1, small, 32767 * 3},
      {"side beyond a picture's", 40000, 1, 1, small, 40000 * 3},
      // The rows would run past the end of the address space.
      {"rows beyond the address space", 1, 32767, 1, small, 0x7FFFFFFF},
  };
  for (const Case& c : cases)
    EXPECT_EQ(QUILBuildPictureFromBuffer(c.width, c.height, c.type, c.buffer, c.rowBytes), nullptr)
        << c.what;
}

// The last row ends where readable memory ends: only its pixels are read,
// not its full row length.
TEST_F(PluginPictures, ReadsNothingBeyondTheLastRowsPixels) {
  long page = sysconf(_SC_PAGESIZE);
  uint8_t* base = (uint8_t*)mmap(nullptr, 2 * page, PROT_READ | PROT_WRITE,
                                 MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  ASSERT_NE(base, MAP_FAILED);
  ASSERT_EQ(mprotect(base + page, page, PROT_NONE), 0);
  const int32_t rowBytes = 40, width = 3, height = 4;
  uint8_t* buffer = base + page - ((height - 1) * rowBytes + width * 4);
  memset(buffer, 0x80, (size_t)(base + page - buffer));
  RuntimeObject* pic = Hold(QUILBuildPictureFromBuffer(width, height, 4, buffer, rowBytes));
  ASSERT_NE(pic, nullptr);
  EXPECT_EQ(Pixels(PictureGetPane(pic)).at(2, 3), 0x808080u);
  munmap(base, 2 * page);
}

TEST_F(PluginPictures, MaskIsMadeOnlyOnRequest) {
  RuntimeObject* pic = Hold(newPicture(4, 4, 32));
  EXPECT_EQ(QUILGetPictureMask(pic, 0), nullptr);
  RuntimeObject* made = Hold(QUILGetPictureMask(pic, 1));
  ASSERT_NE(made, nullptr);
  RuntimeObject* cached = Hold(QUILGetPictureMask(pic, 0));
  EXPECT_EQ(cached, made);
  EXPECT_EQ(QUILGetPictureMask(nullptr, 1), nullptr);
}

TEST_F(PluginPictures, DescriptionsDescribeAndLocksBalance) {
  RuntimeObject* pic = Hold(newPicture(5, 3, 32));
  pictureTransparentSetter(pic, 0, 1);
  Drawable* drawable = reinterpret_cast<PictureObject*>(pic)->drawable;
  uint16_t before = drawable->RefCount();

  QUILpictureDescription d = {};
  lockPictureDescription(pic, &d);
  EXPECT_EQ(d.kind, 6);
  EXPECT_EQ(d.handle, (void*)PictureGetPane(pic)->Pixmap());
  EXPECT_EQ(d.width, 5);
  EXPECT_EQ(d.height, 3);
  EXPECT_EQ(d.depth, 32);
  EXPECT_EQ(d.transparent, 1);
  EXPECT_EQ(drawable->RefCount(), before + 1);
  unlockPictureDescription(pic);
  EXPECT_EQ(drawable->RefCount(), before);

  // A kind the drawable does not offer: refused, nothing locked.
  QUILpictureDescription refused = {};
  EXPECT_FALSE(QUILLockPictureDescription(pic, &refused, 3));
  EXPECT_EQ(drawable->RefCount(), before);
  // Mode 0 takes what the drawable offers; the unlock that follows gives
  // back exactly the reference it took.
  for (int32_t mode : {6, 0}) {
    QUILpictureDescription got = {};
    EXPECT_TRUE(QUILLockPictureDescription(pic, &got, mode)) << mode;
    EXPECT_EQ(got.width, 5) << mode;
    unlockPictureDescription(pic);
    EXPECT_EQ(drawable->RefCount(), before) << mode;
  }
  EXPECT_FALSE(QUILLockPictureDescription(nullptr, &d, 0));

  // Unlocks beyond the locks taken give back nothing: two locks, three
  // unlocks, and the picture's own references stay.
  lockPictureDescription(pic, &d);
  EXPECT_TRUE(QUILLockPictureDescription(pic, &d, 6));
  EXPECT_EQ(drawable->RefCount(), before + 2);
  for (int i = 0; i < 3; i++) unlockPictureDescription(pic);
  EXPECT_EQ(drawable->RefCount(), before);
  unlockPictureDescription(pic);
  EXPECT_EQ(drawable->RefCount(), before);
  unlockPictureDescription(nullptr);
}

TEST_F(PluginPictures, DrawsAPictureIntoAPort) {
  RuntimeObject* target = Hold(newPicture(10, 10, 32));
  RuntimeObject* g = Hold(pictureGraphicsGetter(target, 0));
  std::vector<uint8_t> bytes = Buffer(1, 9);
  RuntimeObject* pic = Hold(QUILBuildPictureFromBuffer(3, 2, 1, bytes.data(), 9));
  QN::Rect where;
  QN::SetRect(&where, 4, 5, 7, 7);
  EXPECT_TRUE(QUILDrawPicturePrimitive(g, pic, &where, 0));
  Pixels p(PictureGetPane(target));
  EXPECT_EQ(p.at(4, 5), 0xFF0000u);
  EXPECT_EQ(p.at(6, 6), 0x000000u);
  EXPECT_EQ(p.at(3, 5), 0xFFFFFFu);
  EXPECT_FALSE(QUILDrawPicturePrimitive(g, nullptr, &where, 0));
}

TEST_F(PluginPictures, FontStyleAndOriginOfAPort) {
  RuntimeObject* pic = Hold(newPicture(10, 10, 32));
  RuntimeObject* g = Hold(pictureGraphicsGetter(pic, 0));
  QUILfontStyle set = {0, string("Serif").ExtractStringStorage(), 17, 0x336699, 1, 0, 1, 9};
  QUILSetGraphicsStyle(g, &set);
  QUILfontStyle got = {0, string("old").ExtractStringStorage(), 0, 0, 0, 1, 0, 7};
  QUILGetGraphicsFontStyle(g, &got);
  EXPECT_STREQ(string(got.fontName).CString(), "Serif");
  EXPECT_EQ(got.size, 17);
  EXPECT_EQ(got.color, 0x336699u);
  EXPECT_EQ(got.bold, 1);
  EXPECT_EQ(got.italic, 0);
  EXPECT_EQ(got.underline, 1);
  EXPECT_EQ(got.extra, 0);

  QUILSetGraphicsOrigin(g, 3, -4);
  int32_t x = 0, y = 0;
  QUILGetGraphicsOrigin(g, &x, &y);
  EXPECT_EQ(x, 3);
  EXPECT_EQ(y, -4);
  EXPECT_NE(QUILGraphicsDC(g), nullptr);
  EXPECT_EQ(QUILGraphicsGdkDrawable(g), (GdkDrawable*)PictureGetPane(pic)->Pixmap());

  // A Graphics object without a port leaves the record as it was.
  RuntimeObject* portless = Hold(GraphicsObjectNew(nullptr));
  QUILfontStyle before = got;
  QUILGetGraphicsFontStyle(portless, &got);
  EXPECT_EQ(memcmp(&before, &got, sizeof got), 0);
  QUILGetGraphicsOrigin(portless, &x, &y);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 0);
  RuntimeUnlockString(set.fontName);
  RuntimeUnlockString(got.fontName);
}

}  // namespace
