// The dialect's Picture, Graphics and RGBSurface through their entry points:
// the pane check, the origin of a pane, wrapped text, pictures cut to their
// source, the lifetime of cached Graphics objects, colour maps and their
// errors, seed fills, the export through the files layer. Saves a composed picture
// as picture_composed.png in the working directory (the build folder's
// tests/) for people to look at.
#include <gtest/gtest.h>
#include <glib/gstdio.h>

#include <string>

#include "../FailureCapture.h"
#include "../builtins/ValueClassTestSupport.h"
#include "GraphicsTestSupport.h"
#include "graphics/BMPDecode.h"
#include "graphics/Picture.h"
#include "graphics/PictureExport.h"
#include "runtime/UpperLayers.h"
#include "graphics/RGBSurface.h"
#include "graphics/RuntimeGraphics.h"
#include "graphics/SeedFill.h"
#include "graphics/GraphicsGTK.h"
#include "graphics/ShapeHooks.h"
#include "objects/arrays/RuntimeArray.h"

namespace {

constexpr int32_t O = kGraphicsOmitted;

class PictureClass : public ::testing::Test {
 protected:
  void SetUp() override { REQUIRE_DISPLAY(); }
  // A new picture with its Graphics object and surface, released at the end.
  RuntimeObject* Make(int32_t width, int32_t height) {
    RuntimeObject* p = newPicture(width, height, 32);
    held.push_back(p);
    held.push_back(pictureGraphicsGetter(p, 0));
    held.push_back(pictureRGBSurfaceGetter(p, 0));
    return p;
  }
  RuntimeObject* G(RuntimeObject* p) { return held[Index(p) + 1]; }
  RuntimeObject* S(RuntimeObject* p) { return held[Index(p) + 2]; }
  size_t Index(RuntimeObject* p) {
    for (size_t i = 0; i < held.size(); ++i)
      if (held[i] == p) return i;
    return 0;
  }
  void TearDown() override {
    for (size_t i = held.size(); i-- > 0;) RuntimeUnlockObject(held[i]);
  }
  std::vector<RuntimeObject*> held;
};

TEST_F(PictureClass, WrappedTextKeepsYAsTheFirstBaseline) {
  RuntimeObject* wrapped = Make(200, 100);
  RuntimeObject* single = Make(200, 100);
  string text("Wrapped words run on to another line");
  RuntimeGraphicsDrawStringCondensed(G(wrapped), text.Storage(), 4, 30, 90, 0);
  // The first line alone, at the same baseline.
  int32_t fit = GraphicsObjectPort(G(single))->FitCount(text, 90, true);
  RuntimeGraphicsDrawString(G(single), left(text, fit).Storage(), 4, 30, 0);
  int32_t ascent = RuntimeGraphicsTextAscent(G(single));
  for (int32_t y = 30 - ascent; y < 33; ++y)
    for (int32_t x = 0; x < 100; ++x)
      ASSERT_EQ(rgbSurfaceGetPixel(S(single), x, y), rgbSurfaceGetPixel(S(wrapped), x, y))
          << x << "," << y;
  EXPECT_GT(RuntimeGraphicsStringHeight(G(wrapped), text.Storage(), 90),
            RuntimeGraphicsTextHeight(G(wrapped)));
  EXPECT_EQ(0, RuntimeGraphicsStringWidth(G(wrapped), nullptr));
}

TEST_F(PictureClass, DrawPictureCutsTheSourceAndScalesTheDestinationWithIt) {
  RuntimeObject* source = Make(100, 4);
  for (int32_t x = 0; x < 100; ++x) rgbSurfaceSetPixel(S(source), x, 0, x);  // column marks
  struct Case {
    int32_t x, w1, sx, w2;
    int32_t firstX, lastX, firstColumn;  // where the marks land; -1: nothing drawn
  } cases[] = {
      {10, 100, -10, 100, 20, 109, 0},  // 90 columns from 10 right of x
      {10, O, O, O, 10, 109, 0},        // the whole picture at its size
      {10, 20, 90, 20, 10, 19, 90},     // runs past the right edge: cut to 10
      {10, 200, -50, 100, 110, 209, 0}, // scaled 2x: the cut scales too
      {10, 0, 0, 100, -1, -1, 0},       // no width: nothing
  };
  for (const Case& c : cases) {
    RuntimeObject* p = Make(260, 4);
    RuntimeGraphicsDrawPicture(G(p), source, c.x, 0, c.w1, c.w1 == O ? O : 4, c.sx,
                               c.sx == O ? O : 0, c.w2, c.w2 == O ? O : 4);
    int32_t firstX = -1, lastX = -1;
    for (int32_t x = 0; x < 260; ++x)
      if (rgbSurfaceGetPixel(S(p), x, 0) != 0xFFFFFF) {
        if (firstX < 0) firstX = x;
        lastX = x;
      }
    EXPECT_EQ(c.firstX, firstX) << c.x << " " << c.w1 << " " << c.sx;
    EXPECT_EQ(c.lastX, lastX) << c.x << " " << c.w1 << " " << c.sx;
    if (firstX >= 0) EXPECT_EQ(c.firstColumn, rgbSurfaceGetPixel(S(p), firstX, 0));
  }
}

TEST_F(PictureClass, PropertiesThroughThePort) {
  RuntimeObject* p = Make(10, 10);
  RuntimeObject* g = G(p);
  graphicsForeColorSetter(g, 0, 0x123456);
  EXPECT_EQ(0x123456, graphicsForeColorGetter(g, 0));
  EXPECT_EQ(0x1212, GraphicsObjectPort(g)->ForeColor().red);
  EXPECT_EQ(0x5656, GraphicsObjectPort(g)->ForeColor().blue);
  graphicsBoldSetter(g, 0, 1);
  graphicsUnderlineSetter(g, 0, 1);
  graphicsBoldSetter(g, 0, 0);
  EXPECT_EQ(4, GraphicsObjectPort(g)->TextStyle());
  EXPECT_EQ(1, graphicsUnderlineGetter(g, 0));
  graphicsPenWidthSetter(g, 0, 3);
  graphicsPenHeightSetter(g, 0, 5);
  EXPECT_EQ(3, graphicsPenWidthGetter(g, 0));
  EXPECT_EQ(5, graphicsPenHeightGetter(g, 0));
  graphicsUseOldRendererSetter(g, 0, 1);
  EXPECT_EQ(0, graphicsUseOldRendererGetter(g, 0));
  EXPECT_EQ(10, graphicsWidthGetter(g, 0));
  EXPECT_EQ(0, graphicsCopiesGetter(g, 0));
}

TEST_F(PictureClass, SidesBeyondSixteenBitsStopAtTheLimit) {
  // A width past 32767 fills to the right edge instead of wrapping round
  // to a negative side.
  RuntimeObject* p = Make(10, 10);
  RuntimeGraphicsFillRect(G(p), 2, 0, 40000, 3);
  EXPECT_EQ(0x000000, rgbSurfaceGetPixel(S(p), 9, 1));
  EXPECT_EQ(0xFFFFFF, rgbSurfaceGetPixel(S(p), 1, 1));
  EXPECT_EQ(0xFFFFFF, rgbSurfaceGetPixel(S(p), 5, 3));
}

TEST_F(PictureClass, AGraphicsObjectThatOutlivesItsPictureDrawsNothing) {
  RuntimeObject* p = newPicture(10, 10, 32);
  RuntimeObject* g = pictureGraphicsGetter(p, 0);
  RuntimeObject* again = pictureGraphicsGetter(p, 0);
  EXPECT_EQ(g, again);
  RuntimeUnlockObject(again);
  RuntimeUnlockObject(p);
  FailureCapture failures;
  RuntimeGraphicsFillRect(g, 0, 0, 5, 5);
  EXPECT_EQ(0, graphicsPixelGetter(g, 1, 1));
  EXPECT_EQ(1, failures.Count("thePane"));
  RuntimeUnlockObject(g);
}

TEST_F(PictureClass, TheSurfaceKeepsItsPictureAlive) {
  RuntimeObject* p = newPicture(4, 4, 32);
  RuntimeObject* s = pictureRGBSurfaceGetter(p, 0);
  RuntimeUnlockObject(p);
  rgbSurfaceSetPixel(s, 1, 1, 0xABCDEF);
  EXPECT_EQ(0xABCDEF, rgbSurfaceGetPixel(s, 1, 1));
  RuntimeUnlockObject(s);
}

RuntimeArray* Map(int32_t upper) {
  RuntimeArray* a = CreateArray(1, kArrayKindInt32, upper);
  for (int32_t i = 0; i <= upper; ++i) static_cast<int32_t*>(a->data)[i] = i;
  return a;
}

TEST_F(PictureClass, TransformNamesTheLastWrongMapOfBlueGreenRed) {
  RuntimeObject* p = Make(4, 4);
  RuntimeArray* good = Map(255);
  RuntimeArray* short1 = Map(254);
  RuntimeArray* long1 = Map(300);
  struct Case {
    RuntimeArray *red, *green, *blue;
    const char* message;
  } cases[] = {
      {good, good, short1, "Transform map UBound must be 255, not 254"},
      {long1, good, short1, "Transform map UBound must be 255, not 300"},
      {good, long1, short1, "Transform map UBound must be 255, not 300"},
  };
  for (const Case& c : cases) {
    auto raised =
        ExceptionsRaisedBy([&] { rgbSurfaceTransformRGB(S(p), c.red, c.green, c.blue); });
    ASSERT_EQ(1u, raised.size());
    EXPECT_EQ("UnsupportedFormatException", raised[0].className);
    EXPECT_EQ(c.message, raised[0].message);
  }
  // A value of 256 writes its low byte.
  static_cast<int32_t*>(good->data)[255] = 256;
  rgbSurfaceSetPixel(S(p), 0, 0, 0xFF10FF);
  EXPECT_TRUE(ExceptionsRaisedBy([&] { rgbSurfaceTransformRGB(S(p), good, good, good); }).empty());
  EXPECT_EQ(0x001000, rgbSurfaceGetPixel(S(p), 0, 0));
  RuntimeUnlockArray(good);
  RuntimeUnlockArray(short1);
  RuntimeUnlockArray(long1);
}

TEST(SeedFill, FillsRunsOfTheSeedColourAndDropsWhatTheStackCannotHold) {
  // A comb of 1-pixel corridors in memory: every corridor is reached while
  // the segments fit, and a wide comb overflows the stack without harm.
  for (int32_t n : {64, 4000}) {
    std::vector<uint32_t> pixels((size_t)n * 8, 0xFFFFFFFFu);
    for (int32_t x = 1; x < n; x += 2)
      for (int32_t y = (x / 2) % 2 ? 1 : 0; y < ((x / 2) % 2 ? 8 : 7); ++y)
        pixels[(size_t)y * n + x] = 0xFF000000u;
    SeedFillChange change = SeedFillPixels(pixels.data(), n * 4, n, 8, 0, 0, 0x0000FF);
    int32_t filled = 0;
    for (uint32_t p : pixels) filled += p == 0xFFFF0000u;  // blue in RGBA memory
    EXPECT_EQ(0, change.left);
    if (n == 64) {
      EXPECT_EQ(n / 2 * 8 + n / 2, filled);  // every corridor and every gap
      EXPECT_EQ(n, change.right);
    } else {
      EXPECT_GT(filled, 8);
    }
  }
  uint32_t one = 0xFF0000FFu;  // red
  SeedFillChange none = SeedFillPixels(&one, 4, 1, 1, 0, 0, 0xFF0000);
  EXPECT_EQ(none.left, none.right);
  EXPECT_EQ(0xFF0000FFu, one);
}

// The files layer as the export reaches it, faked: the dialog answers a
// stand-in item or cancels, and the writer records what it was asked.
struct FakeFiles {
  static FakeFiles& Get() {
    static FakeFiles fake;
    return fake;
  }
  bool choose = false, writes = true;
  std::string title, suggested;
  RuntimeObject* item = nullptr;
  RuntimeObject* savedPicture = nullptr;
  int32_t format = -1, saves = 0;
};

TEST_F(PictureClass, ExportAsksTheFilesLayerForAFileAndWritesFormatZero) {
  RuntimeObject* p = Make(3, 2);
  FilesLayerHooks saved = FilesLayer();
  FilesLayerHooks hooks = saved;
  hooks.askSaveFolderItem = [](const string& title, const string& suggested) {
    FakeFiles& f = FakeFiles::Get();
    f.title = stringStorage::CString(title.Storage());
    f.suggested = stringStorage::CString(suggested.Storage());
    if (!f.choose) return (RuntimeObject*)nullptr;
    f.item = newPicture(1, 1, 0);  // any object stands for the chosen item
    return f.item;
  };
  hooks.savePicture = [](RuntimeObject* item, RuntimeObject* picture, int32_t format) {
    FakeFiles& f = FakeFiles::Get();
    EXPECT_EQ(f.item, item);
    f.savedPicture = picture;
    f.format = format;
    ++f.saves;
    return f.writes;
  };
  RegisterFilesLayerHooks(hooks);
  FakeFiles& f = FakeFiles::Get();
  uint32_t live = RuntimeLiveObjectCount();

  EXPECT_EQ(0, exportPicture(p));  // cancelled
  EXPECT_EQ("Export Image As:", f.title);
  EXPECT_EQ("Untitled Image.bmp", f.suggested);
  EXPECT_EQ(0, f.saves);

  f.choose = true;
  EXPECT_EQ(1, exportPicture(p));
  EXPECT_EQ(p, f.savedPicture);
  EXPECT_EQ(0, f.format);
  f.writes = false;
  EXPECT_EQ(0, exportPicture(p));
  EXPECT_EQ(2, f.saves);
  EXPECT_EQ(live, RuntimeLiveObjectCount());  // the chosen items were released

  EXPECT_EQ("NilObjectException", RaisedClass([] { exportPicture(nullptr); }));
  RegisterFilesLayerHooks(saved);
}

TEST_F(PictureClass, ComposedPictureIsSavedForPeopleToLookAt) {
  RuntimeObject* p = Make(240, 160);
  RuntimeObject* g = G(p);
  graphicsForeColorSetter(g, 0, 0xDDEEFF);
  RuntimeGraphicsFillRect(g, 0, 0, 240, 160);
  graphicsForeColorSetter(g, 0, 0x2060C0);
  RuntimeGraphicsFillOval(g, 10, 10, 60, 40);
  graphicsForeColorSetter(g, 0, 0xC02020);
  RuntimeGraphicsFillRoundRect(g, 90, 10, 60, 40, 16, 16);
  graphicsForeColorSetter(g, 0, 0x000000);
  RuntimeGraphicsDrawRect(g, 170, 10, 60, 40);
  RuntimeGraphicsDrawLine(g, 170, 10, 229, 49);
  graphicsDrawNoteIcon(g, 10, 60);
  graphicsBoldSetter(g, 0, 1);
  RuntimeGraphicsDrawString(g, string("Composed").Storage(), 50, 80, 0);
  graphicsBoldSetter(g, 0, 0);
  RuntimeGraphicsDrawString(g, string("text wrapped at 100 pixels below").Storage(), 50, 100,
                            100);
  RuntimeObject* small = Make(30, 20);
  graphicsForeColorSetter(G(small), 0, 0x20A020);
  RuntimeGraphicsFillRect(G(small), 0, 0, 30, 20);
  RuntimeGraphicsDrawPicture(g, small, 180, 110, 50, 40, O, O, O, O);
  rgbSurfaceSeedFill(S(p), 175, 45, 0xFFD000);  // the triangle under the diagonal
  GdkPixbuf* pixels = DrawablePaneGetPixbuf(PictureGetPane(p));
  ASSERT_TRUE(pixels);
  EXPECT_TRUE(gdk_pixbuf_save(pixels, "picture_composed.png", "png", nullptr, nullptr));
  EXPECT_EQ(0xFFD000, rgbSurfaceGetPixel(S(p), 175, 45));
}

}  // namespace

namespace {

class RowList : public PictureRowList {
 public:
  explicit RowList(int32_t mode) : mode(mode) {}
  int32_t RowMode() override { return mode; }
  RuntimeObject* RowObject(int32_t row) override {
    asked.push_back(row);
    return newPicture(1, 1, 0);  // a reference for the caller
  }
  int32_t mode;
  std::vector<int32_t> asked;
};

TEST(PackPicture, FetchesAndReleasesTheRowObjectOnlyInObjectMode) {
  uint32_t before = RuntimeLiveObjectCount();
  RowList objects(1), texts(0);
  PackPicture(&objects, 3);
  PackPicture(&texts, 3);
  PackPicture(nullptr, 3);
  EXPECT_EQ(std::vector<int32_t>{3}, objects.asked);
  EXPECT_TRUE(texts.asked.empty());
  EXPECT_EQ(before, RuntimeLiveObjectCount());
}

}  // namespace

namespace {

// The shapes as pictures and Graphics objects see them, faked: each plot is
// logged with where it was asked to go and the port's clip at the time.
struct ShapeLog {
  static std::vector<std::string>& Lines() {
    static std::vector<std::string> lines;
    return lines;
  }
  static void Add(Graphics* port, const char* what, double a, double b) {
    char line[160];
    const QN::Rect* clip = static_cast<GraphicsGTK*>(port)->ClipRect();
    snprintf(line, sizeof line, "%s %g %g clip %d,%d,%d,%d", what, a, b, clip ? clip->left : -1,
             clip ? clip->top : -1, clip ? clip->right : -1, clip ? clip->bottom : -1);
    Lines().push_back(line);
  }
};

class VectorPictures : public PictureClass {
 protected:
  void SetUp() override {
    PictureClass::SetUp();
    ShapeLog::Lines().clear();
    ShapeHooks hooks = {};
    hooks.plotObject = [](Graphics* port, RuntimeObject*, int32_t depth) {
      ShapeLog::Add(port, "plot", depth, 0);
    };
    hooks.plotObjectAt = [](Graphics* port, RuntimeObject*, double dx, double dy) {
      ShapeLog::Add(port, "plotAt", dx, dy);
    };
    hooks.groupCount = [](RuntimeObject*) { return (int32_t)1; };
    hooks.newGroup = [] { return newPicture(1, 1, 32); };  // any object stands for a group
    RegisterShapeHooks(hooks);
  }
  void TearDown() override {
    RegisterShapeHooks(ShapeHooks{});
    PictureClass::TearDown();
  }
};

TEST_F(VectorPictures, DrawingAVectorPicturePlotsItsGroupClippedToTheDestination) {
  RuntimeObject* target = Make(100, 100);
  RuntimeObject* vector = newPicture(40, 20, 0);
  RuntimeObject* group = pictureGroup2DGetter(vector, 0);
  ASSERT_TRUE(group);
  RuntimeGraphicsDrawPicture(G(target), vector, 10, 5, O, O, O, O, O, O);
  RuntimeGraphicsDrawPicture(G(target), vector, 10, 5, 80, 40, 4, 2, 40, 20);
  RuntimeGraphicsDrawPicture(G(target), vector, 10, 5, 0, 40, O, O, O, O);  // nothing plotted
  RuntimeGraphicsDrawObjectXY(G(target), group, 3, 4);
  RuntimeGraphicsDrawObject(G(target), group);
  EXPECT_EQ((std::vector<std::string>{"plotAt 10 5 clip 10,5,50,25",
                                      "plotAt 1 0.5 clip 10,5,90,45", "plotAt 3 4 clip -1,-1,-1,-1",
                                      "plot 128 0 clip -1,-1,-1,-1"}),
            ShapeLog::Lines());
  // A picture with a group that holds objects is packed as it draws.
  RuntimeUnlockString(PicturePacker(vector));
  EXPECT_EQ(5u, ShapeLog::Lines().size());
  RuntimeUnlockObject(group);
  RuntimeUnlockObject(vector);
}

}  // namespace
