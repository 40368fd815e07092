// Plots one group holding a shape of every kind (thick and thin borders,
// a turned oval, a pie, a curve, a figure, plain and turned text, a plain
// and a turned picture) into an off-screen pane and saves it as
// shapes.png in the working directory (the build folder's tests/) for
// people to look at.
#include <gtest/gtest.h>

#include "GraphicsTestSupport.h"
#include "ShapeTestSupport.h"
#include "builtins/LiveObjectTest.h"
#include "graphics/port/Graphics.h"
#include "graphics/pictures/Picture.h"
#include "graphics/shapes/ShapePlotter.h"
#include "objects/classes/DefinitionConverter.h"
#include "objects/classes/PropertyAccessors.h"

namespace {

// Builds a group of differently shaped items, draws it with one PlotObject call and checks a few
// pixels of the result. Add makes each shape, gives it a visible border and appends it to the
// fixture's group, and the test then adjusts the fields Add does not cover. Items are drawn in the
// order they were added, so a later shape covers an earlier one. The turning function must be set
// before plotting and is cleared afterwards.
class SampleShapes : public LiveObjectTest {
 protected:
  // Size is applied only when width is not zero, and height goes with it. Pass a width only for
  // kinds that begin with the rectangle's fields; text, curves and figures leave it out.
  ObjectRef Add(ObjectDefinition* (*definition)(), double x, double y, uint32_t fill,
                uint32_t border, double width = 0, double height = 0) {
    ObjectRef o = ObjectRef::Adopt(DefinitionNewInstance(definition()));
    Object2DObject* s = AsObject2D(o.Get());
    Object2DSetPosition(o.Get(), x, y);
    s->fillColor = fill;
    s->borderColor = border;
    s->border = 1;
    if (width) {
      o.As<RectShapeObject>()->width = width;
      o.As<RectShapeObject>()->height = height;
    }
    Group2DAppend(group.Get(), o.Get());
    return o;
  }
  ObjectRef group;
};

TEST_F(SampleShapes, SavesAPictureOfAGroupOfEveryKind) {
  REQUIRE_DISPLAY();
  group = ObjectRef::Adopt(DefinitionNewInstance(Group2DClassDefinition()));
  ShapePlotterSetRotation(NearestTurn);
  Add(RectShapeClassDefinition, 60, 50, 0xCC3333, 0x000000, 80, 50);
  ObjectRef thick = Add(RectShapeClassDefinition, 60, 50, 0, 0x222288, 96, 66);
  // Without this the second rectangle would cover the first. Its 96 x 66 frame about (60, 50) has
  // its left edge at x = 12, and the pen of 4 makes that a band from 10 to 14.
  AsObject2D(thick.Get())->fill = 0;
  AsObject2D(thick.Get())->borderWidth = 4;
  ObjectRef round = Add(RoundRectShapeClassDefinition, 170, 50, 0x33AA33, 0x003300, 80, 50);
  round.As<RoundRectShapeObject>()->cornerWidth = 30;
  round.As<RoundRectShapeObject>()->cornerHeight = 20;
  AsObject2D(round.Get())->borderWidth = 3;
  ObjectRef oval = Add(OvalShapeClassDefinition, 280, 50, 0x3355DD, 0x000066, 80, 50);
  Object2DSetRotation(oval.Get(), 0.3);
  ObjectRef arc = Add(ArcShapeClassDefinition, 60, 150, 0xEEAA00, 0x663300, 80, 80);
  // The pie starts straight up and sweeps 4.5 radians clockwise on screen, about 258 degrees, so
  // the gap is in the upper left.
  ArcStartAngleSetter(arc.Get(), offsetof(ArcShapeObject, startAngle), -M_PI / 2);
  arc.As<ArcShapeObject>()->arcAngle = 4.5;
  AsObject2D(arc.Get())->borderWidth = 4;
  ObjectRef picture = QuarterPicture();
  ObjectRef pixmap = Add(PixmapShapeClassDefinition, 170, 140, 0, 0x000000);
  PixmapShapeImageCtor(pixmap.Get(), picture.Get());
  Object2DSetScale(pixmap.Get(), 1.5);
  ObjectRef turned = Add(PixmapShapeClassDefinition, 250, 140, 0, 0x000000);
  PixmapShapeImageCtor(turned.Get(), picture.Get());
  Object2DSetRotation(turned.Get(), 0.6);
  AsObject2D(turned.Get())->border = 0;
  ObjectRef text = Add(StringShapeClassDefinition, 330, 130, 0x000000, 0);
  stringSetter(text.Get(), offsetof(StringShapeObject, text), string("Shapes").Storage());
  text.As<StringShapeObject>()->textSize = 18;
  text.As<StringShapeObject>()->bold = 1;
  ObjectRef slanted = Add(StringShapeClassDefinition, 330, 170, 0x993300, 0);
  stringSetter(slanted.Get(), offsetof(StringShapeObject, text), string("turned").Storage());
  slanted.As<StringShapeObject>()->textSize = 16;
  Object2DSetRotation(slanted.Get(), -0.5);
  ObjectRef curve = Add(CurveShapeClassDefinition, 20, 240, 0, 0x990099);
  CurveShapeObject* c = curve.As<CurveShapeObject>();
  c->x2 = 140;
  c->y2 = 240;
  c->order = 2;
  c->control[0] = {50, 190};
  c->control[1] = {110, 290};
  AsObject2D(curve.Get())->borderWidth = 3;
  // The last pairs are control points: each piece starts where the one before ended, and the cubic
  // ends at (170, 210), where the line began, so the outline closes.
  ObjectRef figure = Add(FigureShapeClassDefinition, 0, 0, 0x66CCCC, 0x006666);
  FigureShapeAddLine(figure.Get(), 170, 210, 270, 210);
  FigureShapeAddQuad(figure.Get(), 270, 210, 270, 270, 310, 240);
  FigureShapeAddCubic(figure.Get(), 270, 270, 170, 210, 230, 300, 150, 280);
  AsObject2D(figure.Get())->borderWidth = 2;
  Add(Object2DClassDefinition, 0, 0, 0, 0);  // draws nothing

  DrawablePane* pane = NewPane(400, 300);
  Graphics* g = GraphicsNewForPane(pane);
  ShapePlotter(g).PlotObject(group.Get(), 128);
  DisposeGraphics(g);
  ShapePlotterSetRotation(nullptr);

  GError* error = nullptr;
  ASSERT_TRUE(gdk_pixbuf_save(DrawablePaneGetPixbuf(pane), "shapes.png", "png", &error, nullptr))
      << (error ? error->message : "");
  Pixels pixels(pane);
  EXPECT_EQ(0xCC3333u, pixels.at(60, 50));  // the rectangle's fill
  EXPECT_EQ(0x222288u, pixels.at(12, 50));  // the thick frame around it
  EXPECT_EQ(0x33AA33u, pixels.at(170, 50));
  EXPECT_EQ(0xEEAA00u, pixels.at(80, 170));  // the pie's fill
  // (40, 130) is 20 left of and 20 above the pie's centre, which lies in the gap.
  EXPECT_EQ(0xFFFFFFu, pixels.at(40, 130));  // its gap
  // At scale 1.5 the 40 x 30 picture covers x 140 to 200 and y 117.5 to 162.5, so its first
  // quarter ends at (170, 140).
  EXPECT_EQ(0xDD2222u, pixels.at(150, 125));  // the picture's first quarter, scaled
  EXPECT_EQ(0x66CCCCu, pixels.at(230, 225));  // the figure's fill
  DrawableRelease(pane);
  // The group is a fixture member, so without this it would keep its shapes until after TearDown.
  group.Reset();
}

}  // namespace
