// The shape plotter on an off-screen pane, read back pixel by pixel: fill
// and border thresholds, thick borders as bands, ovals through the port's
// ellipses or as polygons, arcs as pies without radii, shapes plotted at an
// offset and put back, pictures clipped to their source, turned text.
#include <gtest/gtest.h>
#include <math.h>

#include <vector>

#include "FailureCapture.h"
#include "GraphicsTestSupport.h"
#include "ShapeTestSupport.h"
#include "builtins/LiveObjectTest.h"
#include "graphics/port/GraphicsGTK.h"
#include "graphics/pictures/Picture.h"
#include "graphics/shapes/ShapePlotter.h"
#include "objects/classes/DefinitionConverter.h"
#include "objects/classes/PropertyAccessors.h"

namespace {

// Plots shapes through a port that counts its oval and polygon calls, then judges the result by
// single pixels, by the box of inked pixels and by those counts. The fixture gives each test a new
// 80 x 80 pane and port, and Make puts shapes at its middle unless told otherwise. Ink adds up
// from plot to plot, so a test that draws again calls Clear first, which also zeroes the counts.
// The turning function is shared beyond a single plotter, so TearDown takes it away again.
constexpr uint32_t kWhite = 0xFFFFFF, kBlack = 0x000000, kRed = 0xFF0000;

// Counts the port operations that the plotter chooses between.
class CountingPort : public GraphicsGTK {
 public:
  using GraphicsGTK::GraphicsGTK;
  // Counts and then really draws, so one plot can be checked both by the calls it made and by its
  // pixels. Fills and outlines go to the same counter: an oval with both adds 2.
  void FillOval(const QN::Rect& r) override {
    ovals++;
    GraphicsGTK::FillOval(r);
  }
  void DrawOval(const QN::Rect& r) override {
    ovals++;
    GraphicsGTK::DrawOval(r);
  }
  void DrawPolygon(RuntimeArray* points, bool filled) override {
    polygons++;
    GraphicsGTK::DrawPolygon(points, filled);
  }
  // Stays false by default, so that the other tests see the opacity thresholds at work.
  bool IsSecondFlagSet() override { return always; }
  int ovals = 0, polygons = 0;
  bool always = false;  // a port that fills and strokes every shape
};

class ShapePlotterTest : public LiveObjectTest {
 protected:
  // The pointers start as null, so TearDown can tell whether the port was ever made.
  void SetUp() override {
    LiveObjectTest::SetUp();
    REQUIRE_DISPLAY();
    pane = NewPane(80, 80);
    port = new CountingPort(pane);
  }
  // The port goes before the pane it draws on, and the base class's TearDown runs last, once this
  // fixture has let go of its own things.
  void TearDown() override {
    if (port) DisposeGraphics(port);
    DrawableRelease(pane);
    ShapePlotterSetRotation(nullptr);
    LiveObjectTest::TearDown();
  }
  ObjectRef Make(ObjectDefinition* (*definition)(), double x = 40, double y = 40) {
    ObjectRef o = ObjectRef::Adopt(DefinitionNewInstance(definition()));
    Object2DSetPosition(o.Get(), x, y);
    return o;
  }
  void Plot(const ObjectRef& shape) { ShapePlotter(port).PlotObject(shape.Get(), 128); }
  // Leaves the turning function and the port's always flag as they were; only the pixels, the
  // counts and the foreground colour change.
  void Clear() {
    port->SetForeColor(RGBColor{0xFFFF, 0xFFFF, 0xFFFF});
    port->FillRect(QN::Rect{0, 0, 80, 80});
    port->ovals = port->polygons = 0;
  }
  // How many of the 3 x 3 pixels about (x, y) have the colour.
  static int Near(const Pixels& p, int x, int y, uint32_t colour) {
    // Tests ask for a count above 0, which allows the outline to land one pixel off through
    // rounding.
    int n = 0;
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx) n += p.at(x + dx, y + dy) == colour;
    return n;
  }
  using Box = PixelBox;
  // The box of the pixels that are not white.
  Box Ink() { return FindPixels(pane, kWhite, true); }
  DrawablePane* pane = nullptr;
  CountingPort* port = nullptr;
};

TEST_F(ShapePlotterTest, BelowHalfOpacityOrWithoutWidthNothingIsDrawn) {
  ObjectRef rect = Make(RectShapeClassDefinition);
  // 49 percent is stored as 0.49, just under the half at which the plotter starts to draw.
  doublePercentSetter(rect.Get(), offsetof(Object2DObject, fill), 49);
  doublePercentSetter(rect.Get(), offsetof(Object2DObject, border), 49);
  Plot(rect);
  EXPECT_EQ(0, Ink().count);
  // A fully opaque border with a width of 0 must still draw nothing, so width is a condition of
  // its own.
  AsObject2D(rect.Get())->border = 1;
  AsObject2D(rect.Get())->borderWidth = 0;
  Plot(rect);
  EXPECT_EQ(0, Ink().count);
  // Exactly 0.5 is enough: the threshold belongs to the drawn side.
  AsObject2D(rect.Get())->fill = 0.5;
  Plot(rect);
  EXPECT_EQ(80 * 80, Ink().count);  // 100 x 100 about the middle covers the pane
}

TEST_F(ShapePlotterTest, APortThatAsksForItFillsAndStrokesWhateverTheOpacities) {
  ObjectRef rect = Make(RectShapeClassDefinition);
  RectShapeObject* r = rect.As<RectShapeObject>();
  r->width = r->height = 20;
  // With the fill at 0 and the border at its default of 0, neither would be drawn without the
  // flag. The 20 x 20 square has its left edge at x = 30, where the border is looked for.
  r->base.fill = 0;
  r->base.fillColor = kRed;
  port->always = true;
  Plot(rect);
  Pixels p(pane);
  EXPECT_EQ(kRed, p.at(40, 40));
  EXPECT_EQ(kBlack, p.at(30, 40));  // the border, black by default
}

TEST_F(ShapePlotterTest, OnlyArcsAndCurvesHaveOpenOutlines) {
  ObjectRef rect = Make(RectShapeClassDefinition);
  FailureCapture failures;
  // The rectangle is refused with one reported failure, and nothing reaches the pane.
  ShapePlotter(port).PlotOpenOutline(rect.Get());
  EXPECT_EQ(1u, failures.texts().size());
  EXPECT_EQ(0, Ink().count);
}

TEST_F(ShapePlotterTest, APortWithoutItsPaneDrawsNothingAndSaysSoOnce) {
  ObjectRef group = Make(Group2DClassDefinition);
  ObjectRef rect = Make(RectShapeClassDefinition);
  Group2DAppend(group.Get(), rect.Get());
  Group2DAppend(group.Get(), rect.Get());
  port->DetachPane();
  FailureCapture failures;
  // One plotter serves both calls, unlike Plot, which makes a new one each time. The rectangle
  // comes up three times, twice in the group and once alone, yet a single message is expected.
  ShapePlotter plotter(port);
  plotter.PlotObject(group.Get(), 128);
  plotter.PlotObjectAt(rect.Get(), 5, 5);
  EXPECT_EQ(1, failures.Count("thePane"));
  // PlotObjectAt must leave the shape's position as it was even when there is nothing to draw on.
  EXPECT_EQ(40, AsObject2D(rect.Get())->x);
}

TEST_F(ShapePlotterTest, BordersAreLinesOrBandsCentredOnTheEdge) {
  ObjectRef rect = Make(RectShapeClassDefinition);
  RectShapeObject* r = rect.As<RectShapeObject>();
  r->width = r->height = 20;
  r->base.fill = 0;
  r->base.border = 1;
  r->base.borderColor = kRed;
  Plot(rect);
  Pixels thin(pane);
  // The edge is at 40 - 10 = 30, and a pen of 1 colours that column alone. No polygon is counted,
  // because a thin border is drawn as lines.
  EXPECT_EQ(kRed, thin.at(30, 40));
  EXPECT_EQ(kWhite, thin.at(29, 40));
  EXPECT_EQ(kWhite, thin.at(31, 40));
  EXPECT_EQ(kWhite, thin.at(40, 40));
  EXPECT_EQ(0, port->polygons);

  Clear();
  // 40 x 40 with a pen of 2: a band from 19 to 21, filled (and outlined
  // by the port, as every filled polygon is), about the edge at 20.
  Object2DSetScale(rect.Get(), 2);
  // The scale widens the pen as well as the shape: 1 x 2 gives a pen of 2, and the edges move to
  // 40 - 20 = 20 and 40 + 20 = 60.
  Plot(rect);
  Pixels band(pane);
  // The whole band is a single polygon, not one for each side.
  EXPECT_EQ(1, port->polygons);
  for (int x : {19, 20, 21}) EXPECT_EQ(kRed, band.at(x, 40)) << x;
  for (int x : {18, 22}) EXPECT_EQ(kWhite, band.at(x, 40)) << x;
  for (int x : {59, 60, 61}) EXPECT_EQ(kRed, band.at(x, 40)) << x;
  for (int x : {58, 62}) EXPECT_EQ(kWhite, band.at(x, 40)) << x;
  for (int y : {19, 20, 21}) EXPECT_EQ(kRed, band.at(40, y)) << y;
  EXPECT_EQ(kWhite, band.at(40, 22));
  EXPECT_EQ(kWhite, band.at(40, 40));
  EXPECT_EQ(1, port->PenWidth());  // the drawing state came back
}

TEST_F(ShapePlotterTest, OvalsUseThePortsEllipsesUnlessTurned) {
  ObjectRef oval = Make(OvalShapeClassDefinition);
  RectShapeObject* r = oval.As<RectShapeObject>();
  r->width = 40;
  r->height = 20;
  r->base.border = 1;
  r->base.borderColor = kRed;
  Plot(oval);
  // One call for the fill, which is on by default, and one for the border.
  EXPECT_EQ(2, port->ovals);
  EXPECT_EQ(0, port->polygons);
  Box flat = Ink();
  EXPECT_NEAR(20, flat.left, 1);
  EXPECT_NEAR(60, flat.right, 1);
  EXPECT_NEAR(30, flat.top, 1);
  EXPECT_NEAR(50, flat.bottom, 1);

  Clear();
  Object2DSetRotation(oval.Get(), 0.3);
  Plot(oval);
  EXPECT_EQ(0, port->ovals);
  EXPECT_EQ(1, port->polygons);  // the fill; the thin border is lines
  Box turned = Ink();
  // Half the width is now sqrt((20 cos 0.3)^2 + (10 sin 0.3)^2), about 19.3 where it was 20; half
  // the height grows in the same way from 10 to about 11.2.
  EXPECT_LT(turned.right - turned.left, flat.right - flat.left);  // 2 x 19.3 wide
  EXPECT_GT(turned.bottom - turned.top, flat.bottom - flat.top + 1);  // 2 x 11.2 high
}

TEST_F(ShapePlotterTest, ArcsFillAsPiesAndTheirBordersLeaveOutTheRadii) {
  ObjectRef arc = Make(ArcShapeClassDefinition);  // 0 to pi/2: the lower right quarter
  RectShapeObject* r = arc.As<RectShapeObject>();
  r->width = r->height = 60;
  Plot(arc);
  Pixels pie(pane);
  EXPECT_EQ(kBlack, pie.at(50, 50));
  // (45, 41) is 5 right of and 1 below the centre, about 11 degrees into the pie, so the fill has
  // to reach close to the radius.
  EXPECT_EQ(kBlack, pie.at(45, 41));
  EXPECT_EQ(kWhite, pie.at(30, 50));
  EXPECT_EQ(kWhite, pie.at(50, 30));
  EXPECT_EQ(kWhite, pie.at(65, 65));  // outside the circle

  // A width of 1 is drawn as lines and one of 4 as a band, so both ways of drawing a border are
  // checked for stray radii.
  for (double width : {1.0, 4.0}) {
    Clear();
    // Fill and border are both black by default. With the fill off, black along a radius could
    // only come from the border.
    r->base.fill = 0;
    r->base.border = 1;
    r->base.borderWidth = width;
    Plot(arc);
    Pixels line(pane);
    // The middle of the arc is 30 x cos 45 = 21.2 from the centre along each axis, close to (61,
    // 61).
    EXPECT_GT(Near(line, 61, 61, kBlack), 0) << width;
    // The samples stop at 20 from the centre, well inside the rim at 30, where even the wide band
    // begins only at 28.
    for (int k = 5; k < 25; k += 5) {
      EXPECT_EQ(kWhite, line.at(40 + k, 40)) << width << " radius along x at " << k;
      EXPECT_EQ(kWhite, line.at(40, 40 + k)) << width << " radius along y at " << k;
    }
  }
}

TEST_F(ShapePlotterTest, AFullTurnArcFillsTheWholeOval) {
  ObjectRef arc = Make(ArcShapeClassDefinition);
  ObjectRef oval = Make(OvalShapeClassDefinition);
  for (const ObjectRef* o : {&arc, &oval}) {
    o->As<RectShapeObject>()->width = 60;
    o->As<RectShapeObject>()->height = 40;
  }
  oval.As<OvalShapeObject>()->segments = 40;
  Plot(oval);
  Box whole = Ink();
  // One turn, two and a half turns and one turn backwards must look alike: a sweep beyond a full
  // turn neither leaves a gap nor cancels what is already filled.
  for (double sweep : {2 * M_PI, 5.0 * M_PI, -2 * M_PI}) {
    Clear();
    arc.As<ArcShapeObject>()->arcAngle = sweep;
    Plot(arc);
    Pixels p(pane);
    for (int x : {20, 30, 50, 60})
      for (int y : {30, 40, 50}) {
        // The half axes are 30 and 20. The samples furthest out, such as (20, 30), give 400/900 +
        // 100/400 = 0.69, so each of the twelve points lies inside and is checked.
        bool inside = (x - 40) * (x - 40) / 900.0 + (y - 40) * (y - 40) / 400.0 < 0.8;
        if (inside) EXPECT_EQ(kBlack, p.at(x, y)) << sweep << " at " << x << "," << y;
      }
    Box b = Ink();
    // Allows a difference of a twentieth, about 94 pixels for an oval of some 1885, since the two
    // outlines need not have the same points.
    EXPECT_NEAR(whole.count, b.count, whole.count / 20) << sweep;
  }
}

TEST_F(ShapePlotterTest, PlottingAtAnOffsetPutsTheShapeBack) {
  ObjectRef group = Make(Group2DClassDefinition, 0, 0);
  ObjectRef rect = Make(RectShapeClassDefinition, 20, 20);
  ObjectRef curve = Make(CurveShapeClassDefinition, 0, 0);
  rect.As<RectShapeObject>()->width = rect.As<RectShapeObject>()->height = 10;
  Group2DAppend(group.Get(), rect.Get());
  Group2DAppend(group.Get(), curve.Get());
  // The offset reaches the group's items too: the rectangle goes from (20, 20) to (30, 40), and
  // the curve's line runs from (10, 20) to (110, 120).
  ShapePlotter(port).PlotObjectAt(group.Get(), 10, 20);
  Pixels p(pane);
  EXPECT_EQ(kBlack, p.at(30, 40));  // the rectangle moved
  EXPECT_EQ(kWhite, p.at(20, 20));
  EXPECT_EQ(kBlack, p.at(20, 30));  // the curve's line from (10, 20)
  EXPECT_EQ(0, AsObject2D(group.Get())->x);
  EXPECT_EQ(20, AsObject2D(rect.Get())->x);
  EXPECT_EQ(20, AsObject2D(rect.Get())->y);
  // A curve keeps its end point as coordinates of its own, so putting it back means restoring x2
  // and y2 as well as x and y.
  EXPECT_EQ(100, curve.As<CurveShapeObject>()->x2);
  EXPECT_EQ(100, curve.As<CurveShapeObject>()->y2);
}

TEST_F(ShapePlotterTest, GroupsAreDrawnInOrderDownTo128Levels) {
  ObjectRef red = Make(RectShapeClassDefinition), black = Make(RectShapeClassDefinition);
  AsObject2D(red.Get())->fillColor = kRed;
  // Only the width shrinks, so red is a strip from x = 30 to 50 over the black square: (40, 40)
  // shows red and (20, 40) still shows black.
  red.As<RectShapeObject>()->width = 20;
  ObjectRef group = Make(Group2DClassDefinition);
  Group2DAppend(group.Get(), black.Get());
  Group2DAppend(group.Get(), red.Get());  // later items cover earlier ones
  std::vector<ObjectRef> chain = {group};
  // Each round wraps the last group in a new one, so the shapes inside chain[0] stand n + 1 levels
  // below chain[n].
  for (int level = 1; level < 130; ++level) {
    ObjectRef outer = Make(Group2DClassDefinition);
    Group2DAppend(outer.Get(), chain.back().Get());
    chain.push_back(outer);
  }
  Plot(chain[127]);  // the shapes stand at level 128
  Pixels p(pane);
  EXPECT_EQ(kRed, p.at(40, 40));
  EXPECT_EQ(kBlack, p.at(20, 40));
  Clear();
  Plot(chain[128]);  // one level deeper: not drawn
  EXPECT_EQ(0, Ink().count);
  while (chain.size() > 1) chain.pop_back();  // released from the outside in
}

TEST_F(ShapePlotterTest, PicturesAreClippedToTheirSourceAndEmptySourcesDrawNothing) {
  DrawablePane* red = NewPane(40, 10);
  Graphics* redPort = GraphicsNewForPane(red);
  redPort->SetForeColor(RGBColor{0xFFFF, 0, 0});
  // The rectangle's fields run top, left, bottom, right, so this covers the full 40 x 10.
  redPort->FillRect(QN::Rect{0, 0, 10, 40});
  DisposeGraphics(redPort);
  ObjectRef picture = ObjectRef::Adopt(PictureNewWithDrawable(red));
  ObjectRef shape = Make(PixmapShapeClassDefinition);
  PixmapShapeImageCtor(shape.Get(), picture.Get());
  PixmapShapeObject* p = shape.As<PixmapShapeObject>();
  EXPECT_EQ(40, p->sourceWidth);
  EXPECT_EQ(10, p->rect.height);
  // One reference is the test's own and one is the shape's, taken when the picture was set.
  EXPECT_EQ(2, picture->refCount);

  p->sourceLeft = -4;
  p->sourceWidth = 44;
  p->rect.width = 44;  // the 4 columns left of the picture are cut off
  Plot(shape);
  Box b = Ink();
  // The 44 wide shape spans 18 to 62 about x = 40. Its first 4 columns have no source, so the ink
  // starts at 22 and still ends at 61; the picture is cut, not stretched or shifted.
  EXPECT_EQ(22, b.left);
  EXPECT_EQ(61, b.right);
  EXPECT_EQ(35, b.top);
  EXPECT_EQ(44, b.bottom);
  EXPECT_EQ(kRed, Pixels(pane).at(40, 40));

  for (int32_t height : {0, -5}) {
    Clear();
    p->sourceHeight = height;
    Plot(shape);
    EXPECT_EQ(0, Ink().count) << height;
  }
  p->sourceHeight = 10;
  p->sourceWidth = 0;
  Plot(shape);
  EXPECT_EQ(0, Ink().count);
  p->rect.base.border = 1;  // the border is still drawn, the fill kept
  Plot(shape);
  EXPECT_GT(Ink().count, 0);
  // Plotting a picture must not leave the shape's own fill opacity changed.
  EXPECT_EQ(1.0, p->rect.base.fill);
}

TEST_F(ShapePlotterTest, ATurnedPictureTurnsAsItsBorderDoes) {
  ObjectRef picture = QuarterPicture();
  ObjectRef shape = Make(PixmapShapeClassDefinition);
  PixmapShapeImageCtor(shape.Get(), picture.Get());
  Object2DSetRotation(shape.Get(), 0.5);  // clockwise on screen, as outlines turn
  Plot(shape);
  EXPECT_EQ(0, Ink().count);  // nothing turns pictures yet
  ShapePlotterSetRotation(NearestTurn);
  AsObject2D(shape.Get())->border = 1;
  Plot(shape);
  Pixels p(pane);
  // The middles of the quarters, (+-10, +-7.5) turned by 0.5 about (40, 40).
  EXPECT_EQ(0xDD2222u, p.at(34, 28));
  // Worked for this quarter: (10, -7.5) turned by 0.5 becomes (12.4, -1.8), which is pixel (52,
  // 38). A turn the other way would put another quarter's colour or white there.
  EXPECT_EQ(0x22AA22u, p.at(52, 38));
  EXPECT_EQ(0x2244DDu, p.at(27, 41));
  EXPECT_EQ(0xEEBB00u, p.at(45, 51));
  // The border's corners: (20, 15) turned.
  ShapePointList corners;
  // Comparing with the shape's own outline shows that picture and border turn in the same
  // direction and by the same angle.
  RectShapeOutline(shape.Get(), &corners);
  for (uint32_t i = 0; i < 4; ++i)
    EXPECT_GT(Near(p, (int)(corners[i].x + 0.5), (int)(corners[i].y + 0.5), kBlack), 0) << i;
}

TEST_F(ShapePlotterTest, TextIsCentredOnXAndTurnedTextStaysInsideItsTurnedBox) {
  ObjectRef text = Make(StringShapeClassDefinition);
  StringShapeObject* s = text.As<StringShapeObject>();
  stringSetter(text.Get(), offsetof(StringShapeObject, text), string("Shapes").Storage());
  s->textSize = 16;
  Plot(text);
  Box flat = Ink();
  ASSERT_GT(flat.count, 0);
  EXPECT_NEAR(40, (flat.left + flat.right) / 2.0, 2);
  EXPECT_LE(flat.bottom, 44);  // the baseline on Y: only descenders below
  EXPECT_GT(flat.right - flat.left, flat.bottom - flat.top);

  Clear();
  Object2DSetRotation(text.Get(), 2 * M_PI);  // a whole turn: plain text
  Plot(text);
  Box whole = Ink();
  // The same number of pixels as before shows that a whole turn takes the plain path, which needs
  // no turning function; none is set at this point.
  EXPECT_EQ(flat.count, whole.count);

  Clear();
  Object2DSetRotation(text.Get(), M_PI / 2);
  Plot(text);
  EXPECT_EQ(0, Ink().count);  // nothing turns text yet
  ShapePlotterSetRotation(NearestTurn);
  Plot(text);
  Box turned = Ink();
  ASSERT_GT(turned.count, 0);
  EXPECT_GT(turned.bottom - turned.top, turned.right - turned.left);
  // Left and right are both inked columns, hence the + 1. After a quarter turn this width becomes
  // the height, centred on y = 40, with 3 pixels of slack at each end.
  int32_t width = flat.right - flat.left + 1;
  EXPECT_GE(turned.top, 40 - width / 2 - 3);
  EXPECT_LE(turned.bottom, 40 + width / 2 + 3);
  EXPECT_GE(turned.left, 40 - 20);
  EXPECT_LE(turned.right, 40 + 20);
}

}  // namespace
