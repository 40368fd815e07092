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
#include "graphics/bmp/BMPDecode.h"
#include "graphics/pictures/Picture.h"
#include "graphics/pictures/PictureExport.h"
#include "runtime/core/UpperLayers.h"
#include "graphics/pictures/RGBSurface.h"
#include "graphics/pictures/RuntimeGraphics.h"
#include "graphics/pictures/SeedFill.h"
#include "graphics/port/GraphicsGTK.h"
#include "graphics/shapes/Object2D.h"
#include "objects/core/ObjectRef.h"
#include "objects/core/RuntimeArray.h"
#include "objects/classes/DefinitionConverter.h"
#include "support/records/ByteOrder.h"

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

// A port on a picture's pane that keeps the clip in force at each polygon
// it fills. Only window ports apply a clip; an off-screen port keeps it,
// which is where a test sees it.
class ClipLoggingPort : public GraphicsGTK {
 public:
  explicit ClipLoggingPort(Pane* pane) : GraphicsGTK(pane) {}
  void DrawPolygon(RuntimeArray* points, bool filled) override {
    const QN::Rect* clip = ClipRect();
    char text[64];
    snprintf(text, sizeof text, "%d,%d,%d,%d", clip ? clip->left : -1, clip ? clip->top : -1,
             clip ? clip->right : -1, clip ? clip->bottom : -1);
    clips.push_back(text);
    GraphicsGTK::DrawPolygon(points, filled);
  }
  std::vector<std::string> clips;
};

// Vector pictures draw their group of shapes through the shape plotter.
class VectorPictures : public PictureClass {
 protected:
  // A 40 x 20 vector picture (released at the end) whose group holds a red
  // rectangle larger than any target and, on top of it, a blue 2 x 2 square
  // with its top left corner at (markX, markY); filled, a square covers its
  // right and bottom edges too.
  RuntimeObject* MakeVector(double markX, double markY) {
    RuntimeObject* vector = newPicture(40, 20, 0);
    held.push_back(vector);
    RuntimeObject* group = pictureGroup2DGetter(vector, 0);
    held.push_back(group);
    AddRect(group, 20, 10, 400, 400, 0xFF0000);
    AddRect(group, markX + 1, markY + 1, 2, 2, 0x0000FF);
    return vector;
  }
  // x and y are the rectangle's centre.
  static void AddRect(RuntimeObject* group, double x, double y, double width, double height,
                      uint32_t rgb) {
    ObjectRef made = ObjectRef::Adopt(DefinitionNewInstance(RectShapeClassDefinition()));
    RectShapeObject* rect = made.As<RectShapeObject>();
    rect->base.x = x;
    rect->base.y = y;
    rect->width = width;
    rect->height = height;
    rect->base.fillColor = rgb;
    Group2DAppend(group, made.Get());
  }
  // Draws on a new 100 x 100 picture through a Graphics object on a
  // ClipLoggingPort; answers the clips in force at each polygon.
  template <typename F>
  std::vector<std::string> Draw(RuntimeObject** target, F draw) {
    *target = Make(100, 100);
    ClipLoggingPort port(PictureGetPane(*target));
    RuntimeObject* g = GraphicsObjectOnBorrowedPort(&port);
    draw(g);
    GraphicsObjectDetachPort(g);
    RuntimeUnlockObject(g);
    return port.clips;
  }
  struct Pixel {
    int32_t x, y;
    uint32_t rgb;
  };
  void ExpectPixels(RuntimeObject* picture, const std::vector<Pixel>& pixels) {
    for (const Pixel& p : pixels)
      EXPECT_EQ(p.rgb, (uint32_t)rgbSurfaceGetPixel(S(picture), p.x, p.y)) << p.x << "," << p.y;
  }
};

constexpr uint32_t kRed = 0xFF0000, kBlue = 0x0000FF, kWhite = 0xFFFFFF;
const std::vector<std::string> kTwoUnclipped = {"-1,-1,-1,-1", "-1,-1,-1,-1"};

TEST_F(VectorPictures, DrawPictureMovesTheGroupAndClipsItToTheDestination) {
  // At its own size at (10, 5): the group is moved there, clipped to 40 x 20.
  RuntimeObject* vector = MakeVector(0, 0);
  RuntimeObject* plain = nullptr;
  EXPECT_EQ((std::vector<std::string>{"10,5,50,25", "10,5,50,25"}),
            Draw(&plain, [&](RuntimeObject* g) {
              RuntimeGraphicsDrawPicture(g, vector, 10, 5, O, O, O, O, O, O);
            }));
  ExpectPixels(plain, {{10, 5, kBlue}, {12, 7, kBlue}, {13, 8, kRed}, {9, 4, kRed}});
  // Into 80 x 40 from the source (4, 2, 40, 20): the group is moved by
  // (w2 x / w1 - sx, h2 y / h1 - sy) = (1, 0.5) and clipped to 80 x 40.
  RuntimeObject* marked = MakeVector(19, 19.5);
  RuntimeObject* scaled = nullptr;
  EXPECT_EQ((std::vector<std::string>{"10,5,90,45", "10,5,90,45"}),
            Draw(&scaled, [&](RuntimeObject* g) {
              RuntimeGraphicsDrawPicture(g, marked, 10, 5, 80, 40, 4, 2, 40, 20);
            }));
  ExpectPixels(scaled, {{20, 20, kBlue}, {22, 22, kBlue}, {23, 23, kRed}, {19, 19, kRed}});
  // No width: nothing is drawn.
  RuntimeObject* none = nullptr;
  EXPECT_TRUE(Draw(&none, [&](RuntimeObject* g) {
                RuntimeGraphicsDrawPicture(g, vector, 10, 5, 0, 40, O, O, O, O);
              }).empty());
  ExpectPixels(none, {{10, 5, kWhite}, {30, 20, kWhite}, {60, 40, kWhite}});
}

TEST_F(VectorPictures, DrawObjectPlotsTheGroupWhereAskedAndUnclipped) {
  RuntimeObject* group = pictureGroup2DGetter(MakeVector(0, 0), 0);
  held.push_back(group);
  RuntimeObject* moved = nullptr;
  EXPECT_EQ(kTwoUnclipped, Draw(&moved, [&](RuntimeObject* g) {
              RuntimeGraphicsDrawObjectXY(g, group, 3, 4);
            }));
  ExpectPixels(moved, {{3, 4, kBlue}, {5, 6, kBlue}, {6, 7, kRed}, {2, 3, kRed}, {99, 99, kRed}});
  RuntimeObject* inPlace = nullptr;
  EXPECT_EQ(kTwoUnclipped,
            Draw(&inPlace, [&](RuntimeObject* g) { RuntimeGraphicsDrawObject(g, group); }));
  ExpectPixels(inPlace, {{0, 0, kBlue}, {2, 2, kBlue}, {3, 3, kRed}, {99, 99, kRed}});
}

TEST_F(VectorPictures, APictureWhoseGroupHoldsObjectsIsPackedAsItDraws) {
  std::string packed = TakeText(PicturePacker(MakeVector(36, 0)));
  ASSERT_EQ(8u + 4 * 40 * 20, packed.size());
  auto word = [&](size_t at) { return LoadLittle32((const uint8_t*)packed.data() + at); };
  EXPECT_EQ(40u, word(0));
  EXPECT_EQ(20u, word(4));
  auto pixel = [&](int x, int y) { return word(8 + 4 * (size_t)(y * 40 + x)) & 0xFFFFFF; };
  EXPECT_EQ(kRed, pixel(0, 0));
  EXPECT_EQ(kBlue, pixel(36, 0));
  EXPECT_EQ(kBlue, pixel(38, 2));
  EXPECT_EQ(kRed, pixel(39, 3));
  EXPECT_EQ(kRed, pixel(39, 19));
}

}  // namespace
