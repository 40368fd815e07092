// The 2D shapes without a display: defaults and properties, hit tests,
// outlines, moves, scalings and turns passed through groups and curves,
// and group lists (bounds, refused nesting, references).
#include <gtest/gtest.h>
#include <math.h>

#include "builtins/LiveObjectTest.h"
#include "builtins/ValueClassTestSupport.h"
#include "graphics/shapes/Object2D.h"
#include "graphics/shapes/ShapeGeometry.h"
#include "objects/classes/DefinitionConverter.h"
#include "objects/classes/PropertyAccessors.h"

namespace {

// Makes shapes from their class definitions, works them through the property and shape functions,
// and checks the fields, point lists and reference counts that result. Position, scale and
// rotation set on a group pass to what it holds, so the group tests build small trees and follow
// the numbers down. Outlines are written to a point list owned by the caller, which can be used
// again for the next shape. Out of range calls are checked by the exception raised and by the
// object being unchanged.
const double kPi = M_PI;

// Adopt takes over the reference the new instance comes with, so the result is the sole owner and
// its count starts at 1.
ObjectRef Make(ObjectDefinition* (*definition)()) {
  return ObjectRef::Adopt(DefinitionNewInstance(definition()));
}

// Ovals, arcs and rounded rectangles are also read here as RectShapeObject, because the
// rectangle's fields come first in them.
template <typename T>
T* Fields(const ObjectRef& o) {
  return o.As<T>();
}

Object2DObject* Base(const ObjectRef& o) { return AsObject2D(o.Get()); }

// Reads through the property getter, which turns the stored fraction into percent: 1.0 reads as
// 100.
double Percent(const ObjectRef& o, size_t offset) {
  return doublePercentGetter(o.Get(), (int32_t)offset);
}

// Goes through the property setter because that also moves a group's items; writing x directly
// would move the group alone.
void SetX(const ObjectRef& o, double x) {
  Object2DDoubleSetter(o.Get(), offsetof(Object2DObject, x), x);
}

class Shapes : public LiveObjectTest {};

TEST_F(Shapes, NewShapesHaveTheirKindsAndDefaults) {
  ObjectRef rect = Make(RectShapeClassDefinition);
  EXPECT_EQ(kShapeRect, Base(rect)->kind);
  EXPECT_EQ(0x72656374u, Base(rect)->kind);  // "rect"
  EXPECT_EQ(100.0, Fields<RectShapeObject>(rect)->width);
  EXPECT_EQ(100.0, Fields<RectShapeObject>(rect)->height);
  EXPECT_EQ(0.0, Base(rect)->x);
  EXPECT_EQ(100.0, Percent(rect, offsetof(Object2DObject, fill)));
  EXPECT_EQ(0.0, Percent(rect, offsetof(Object2DObject, border)));
  EXPECT_EQ(1.0, Base(rect)->borderWidth);
  EXPECT_EQ(1.0, Base(rect)->scale);
  // The half width is 50, and a point exactly on the edge counts as outside.
  EXPECT_FALSE(RectShapeContains(rect.Get(), 50, 0));
  EXPECT_TRUE(RectShapeContains(rect.Get(), 49.9, 0));

  const struct {
    ObjectDefinition* (*definition)();
    uint32_t kind;
  } kinds[] = {
      {Object2DClassDefinition, kShapeObject2D}, {RoundRectShapeClassDefinition, kShapeRoundRect},
      {OvalShapeClassDefinition, kShapeOval},    {ArcShapeClassDefinition, kShapeArc},
      {PixmapShapeClassDefinition, kShapePixmap}, {StringShapeClassDefinition, kShapeString},
      {CurveShapeClassDefinition, kShapeCurve},  {Group2DClassDefinition, kShapeGroup},
      {FigureShapeClassDefinition, kShapeFigure},
  };
  // The temporary reference lives until the whole comparison is done, so the object is still there
  // when its kind is read.
  for (const auto& k : kinds) EXPECT_EQ(k.kind, Base(Make(k.definition))->kind);

  ObjectRef arc = Make(ArcShapeClassDefinition);
  EXPECT_EQ(kPi / 2, Fields<ArcShapeObject>(arc)->arcAngle);
  EXPECT_EQ(100.0, Fields<ArcShapeObject>(arc)->oval.rect.width);
  ObjectRef pixmap = Make(PixmapShapeClassDefinition);
  // A picture shape has no size until it is given a picture.
  EXPECT_EQ(0.0, Fields<PixmapShapeObject>(pixmap)->rect.width);
  ObjectRef text = Make(StringShapeClassDefinition);
  EXPECT_EQ("-", TakeText(stringGetter(text.Get(), offsetof(StringShapeObject, text))));
  EXPECT_EQ("System", TakeText(stringGetter(text.Get(), offsetof(StringShapeObject, textFont))));
  EXPECT_EQ(12.0, Fields<StringShapeObject>(text)->textSize);
  ObjectRef curve = Make(CurveShapeClassDefinition);
  // Curves turn the usual defaults round: no fill and a full border, since a line has nothing to
  // fill.
  EXPECT_EQ(0.0, Percent(curve, offsetof(Object2DObject, fill)));
  EXPECT_EQ(100.0, Percent(curve, offsetof(Object2DObject, border)));
  EXPECT_EQ(100.0, Fields<CurveShapeObject>(curve)->x2);
}

TEST_F(Shapes, PercentPropertiesStoreFractions) {
  ObjectRef rect = Make(RectShapeClassDefinition);
  doublePercentSetter(rect.Get(), offsetof(Object2DObject, fill), 49);
  EXPECT_DOUBLE_EQ(0.49, Base(rect)->fill);
  doublePercentSetter(rect.Get(), offsetof(Object2DObject, border), 250);  // not clamped
  EXPECT_DOUBLE_EQ(2.5, Base(rect)->border);
}

TEST_F(Shapes, StartAngleIsKeptInOneTurn) {
  ObjectRef arc = Make(ArcShapeClassDefinition);
  const struct {
    // The range is from 0 up to but not including a full turn, so 2 pi reads as 0. One correction
    // is not enough for -4 pi - 1: it takes three turns to reach 2 pi - 1.
    double set, read;
  } cases[] = {{-kPi / 2, 3 * kPi / 2}, {7, 7 - 2 * kPi}, {1, 1}, {2 * kPi, 0}, {-4 * kPi - 1, 2 * kPi - 1}};
  for (const auto& c : cases) {
    ArcStartAngleSetter(arc.Get(), offsetof(ArcShapeObject, startAngle), c.set);
    EXPECT_NEAR(c.read, doubleGetter(arc.Get(), offsetof(ArcShapeObject, startAngle)), 1e-12)
        << c.set;
  }
}

TEST_F(Shapes, CurveOrderAndControlIndexesOutOfRangeRaiseAndChangeNothing) {
  ObjectRef curve = Make(CurveShapeClassDefinition);
  CurveShapeObject* c = Fields<CurveShapeObject>(curve);
  // Orders 0 to 2 are valid, the order being the number of control points in use. Starting from 1
  // shows that a refused value leaves the old one in place instead of resetting it.
  CurveOrderSetter(curve.Get(), offsetof(CurveShapeObject, order), 1);
  for (int32_t order : {3, -1, 100}) {
    EXPECT_EQ("OutOfBoundsException",
              RaisedClass([&] { CurveOrderSetter(curve.Get(), 0, order); }));
    EXPECT_EQ(1, c->order);
  }
  CurveSetControlX(curve.Get(), 1, 7);
  CurveSetControlY(curve.Get(), 0, 8);
  EXPECT_EQ(7, CurveGetControlX(curve.Get(), 1));
  EXPECT_EQ(8, CurveGetControlY(curve.Get(), 0));
  for (int32_t index : {2, -1}) {
    EXPECT_EQ("OutOfBoundsException", RaisedClass([&] { CurveSetControlX(curve.Get(), index, 9); }));
    EXPECT_EQ("OutOfBoundsException", RaisedClass([&] {
                // This inner check is reached if the getter returns after raising, and the value
                // must then be 0.
                EXPECT_EQ(0, CurveGetControlY(curve.Get(), index));
              }));
  }
  EXPECT_EQ(7, c->control[1].x);
  // Only the y of this point was set, so the refused writes of 9 have not landed here.
  EXPECT_EQ(0, c->control[0].x);
}

TEST_F(Shapes, HitTestsOfEveryKindAreStrictAndTurnWithTheShape) {
  ObjectRef oval = Make(OvalShapeClassDefinition);
  Fields<RectShapeObject>(oval)->height = 50;
  EXPECT_TRUE(RectShapeContains(oval.Get(), 0, 24.9));
  EXPECT_FALSE(RectShapeContains(oval.Get(), 0, 25));
  // With half axes of 50 and 25 this point gives 0.81 + 0.64 = 1.45, and anything from 1 up is
  // outside.
  EXPECT_FALSE(RectShapeContains(oval.Get(), 45, 20));  // in the box, outside the oval

  ObjectRef arc = Make(ArcShapeClassDefinition);  // 0 to pi/2: +x towards +y
  EXPECT_TRUE(RectShapeContains(arc.Get(), 10, 10));
  EXPECT_FALSE(RectShapeContains(arc.Get(), -10, 10));
  EXPECT_FALSE(RectShapeContains(arc.Get(), 10, -10));
  // A negative sweep runs the other way from the same start, so the pie moves from below the x
  // axis to above it.
  Fields<ArcShapeObject>(arc)->arcAngle = -kPi / 2;  // 0 back to -pi/2
  EXPECT_TRUE(RectShapeContains(arc.Get(), 10, -10));
  EXPECT_FALSE(RectShapeContains(arc.Get(), 10, 10));
  Fields<ArcShapeObject>(arc)->arcAngle = 2 * kPi;
  for (double x : {-10.0, 10.0})
    for (double y : {-10.0, 10.0}) EXPECT_TRUE(RectShapeContains(arc.Get(), x, y));

  ObjectRef round = Make(RoundRectShapeClassDefinition);
  RoundRectShapeObject* r = Fields<RoundRectShapeObject>(round);
  EXPECT_TRUE(RectShapeContains(round.Get(), 49, 49));  // no corners yet
  r->cornerWidth = r->cornerHeight = 40;
  // The corner size of 40 means radii of 20, centred at (30, 30). (49, 49) is 19 away on each axis
  // and gives 1.8, outside; (40, 40) is 10 away and gives 0.5, inside.
  EXPECT_FALSE(RectShapeContains(round.Get(), 49, 49));
  EXPECT_TRUE(RectShapeContains(round.Get(), 49, 0));
  EXPECT_TRUE(RectShapeContains(round.Get(), 40, 40));
  // The radii end up at almost 50, so (45, 45) gives about 1.62 and is outside, while (35, 35)
  // gives about 0.98 and is just inside.
  r->cornerWidth = r->cornerHeight = 500;  // kept just under the size: an ellipse
  EXPECT_FALSE(RectShapeContains(round.Get(), 45, 45));
  EXPECT_TRUE(RectShapeContains(round.Get(), 35, 35));

  ObjectRef rect = Make(RectShapeClassDefinition);
  Fields<RectShapeObject>(rect)->height = 10;
  Object2DSetPosition(rect.Get(), 100, 100);
  Object2DSetRotation(rect.Get(), kPi / 2);
  Object2DSetScale(rect.Get(), 2);
  // Points are given in the coordinates of the shape's position, not relative to it. The 100 x 10
  // rectangle is 200 x 20 after scaling, so it reaches 100 down from its centre but only 10
  // sideways.
  EXPECT_TRUE(RectShapeContains(rect.Get(), 100, 195));  // the long side now runs down
  EXPECT_FALSE(RectShapeContains(rect.Get(), 195, 100));
}

TEST_F(Shapes, OutlinesHaveTheirPointCounts) {
  ShapePointList points;
  ObjectRef oval = Make(OvalShapeClassDefinition);
  Fields<RectShapeObject>(oval)->height = 50;
  OvalShapeOutline(oval.Get(), &points);
  EXPECT_EQ(30u, points.count);  // trunc(150 * 0.2)
  // The first point is at angle 0, the right end of the oval.
  EXPECT_DOUBLE_EQ(50, points[0].x);
  Base(oval)->borderWidth = 6;  // thick borders ask for more: f = 3
  OvalShapeOutline(oval.Get(), &points);
  EXPECT_EQ(90u, points.count);
  Fields<OvalShapeObject>(oval)->segments = 5000;
  OvalShapeOutline(oval.Get(), &points);
  // The requested 5000 segments are cut to the limit of 1024.
  EXPECT_EQ(1024u, points.count);

  ObjectRef rect = Make(RectShapeClassDefinition);
  Object2DSetPosition(rect.Get(), 10, 20);
  RectShapeOutline(rect.Get(), &points);
  ASSERT_EQ(4u, points.count);
  // The corners start at the lower right, (10 + 50, 20 + 50), and the third is the one opposite.
  EXPECT_DOUBLE_EQ(60, points[0].x);
  EXPECT_DOUBLE_EQ(70, points[0].y);
  EXPECT_DOUBLE_EQ(-40, points[2].x);

  ObjectRef round = Make(RoundRectShapeClassDefinition);
  RoundRectShapeOutline(round.Get(), &points);
  EXPECT_EQ(4u, points.count);  // no corners: the rectangle
  Fields<RoundRectShapeObject>(round)->cornerWidth = 20;
  Fields<RoundRectShapeObject>(round)->cornerHeight = 20;
  RoundRectShapeOutline(round.Get(), &points);
  // Two segments need three points, so the four corners give 12; the straight sides come from
  // joining one corner's last point to the next one's first.
  EXPECT_EQ(4u * 2 + 4, points.count);  // 8 segments: 2 a corner
  // The radii are 10, so the outline starts on the right edge at y = 50 - 10, where the lower
  // right corner begins.
  EXPECT_DOUBLE_EQ(50, points[0].x);
  EXPECT_DOUBLE_EQ(40, points[0].y);

  ObjectRef arc = Make(ArcShapeClassDefinition);
  ArcShapeOutline(arc.Get(), &points);
  EXPECT_EQ(40u + 2, points.count);  // trunc(200 * 0.2) + 1 arc points, the centre
  // The centre comes last and the end of the arc just before it. Code that wants the arc without
  // its radii has to leave out this final point.
  EXPECT_DOUBLE_EQ(0, points[points.count - 1].x);
  EXPECT_NEAR(50, points[points.count - 2].y, 1e-9);

  ObjectRef curve = Make(CurveShapeClassDefinition);
  CurveShapeOutline(curve.Get(), &points);
  ASSERT_EQ(3u, points.count);  // a line: start, end, midpoint
  EXPECT_DOUBLE_EQ(50, points[2].x);
  Fields<CurveShapeObject>(curve)->order = 2;
  Fields<CurveShapeObject>(curve)->segments = 10;
  CurveShapeOutline(curve.Get(), &points);
  // Ten segments give eleven points on the curve, and one more follows them. The end point is
  // therefore at index 10, not at the end of the list.
  EXPECT_EQ(12u, points.count);
  EXPECT_DOUBLE_EQ(100, points[10].x);
}

TEST_F(Shapes, AFullTurnArcOutlinesTheWholeOval) {
  ObjectRef arc = Make(ArcShapeClassDefinition);
  ShapePointList points;
  for (double sweep : {2 * kPi, 3 * kPi, -2 * kPi}) {
    Fields<ArcShapeObject>(arc)->arcAngle = sweep;
    ArcShapeOutline(arc.Get(), &points);
    // Guards the indexes below, which would be wrong on an empty or very short list.
    ASSERT_GT(points.count, 8u);
    const ShapePoint& first = points[0];
    // The last entry is the centre, so the arc's own end is one before it.
    const ShapePoint& last = points[points.count - 2];
    EXPECT_NEAR(first.x, last.x, 1e-9) << sweep;  // back where it started
    EXPECT_NEAR(first.y, last.y, 1e-9) << sweep;
    // With 41 arc points the count is 42 and index 20 is half way. The sweep of 3 pi gets there
    // too only because it is held to one turn; otherwise its end would be at -50.
    EXPECT_NEAR(-50, points[(points.count - 2) / 2].x, 1e-9) << sweep;  // half way round
  }
}

TEST_F(Shapes, FiguresShareMeetingPointsAndDropTheClosingOne) {
  ObjectRef figure = Make(FigureShapeClassDefinition);
  FigureShapeAddLine(figure.Get(), 0, 0, 10, 0);
  FigureShapeAddLine(figure.Get(), 10, 0, 0, 10);
  ShapePointList points;
  FigureShapeOutline(figure.Get(), &points);
  EXPECT_EQ(3u, points.count);  // the shared point once
  FigureShapeAddLine(figure.Get(), 0, 10, 0, 0);
  FigureShapeOutline(figure.Get(), &points);
  EXPECT_EQ(3u, points.count);  // closes on the first start: not repeated
  EXPECT_EQ(64u, points.growth);

  // The figure no longer ends on its first start, so the triangle's closing point now counts and
  // the three lines give 4 points.
  FigureShapeAddQuad(figure.Get(), 5, 5, 6, 6, 7, 7);  // starts elsewhere: its start counts
  FigureShapeOutline(figure.Get(), &points);
  EXPECT_EQ(4u + 1 + 1024, points.count);  // the one curve takes the whole budget
  // Group2DGetItem hands out a reference of its own, which Adopt takes over so that it is given
  // back.
  ObjectRef quad = ObjectRef::Adopt(Group2DGetItem(figure.Get(), 3));
  EXPECT_EQ(1, Fields<CurveShapeObject>(quad)->order);
  // The arguments are start, end and then control point, so the last pair lands in control[0].
  EXPECT_EQ(7, Fields<CurveShapeObject>(quad)->control[0].x);
  EXPECT_EQ(2, quad->refCount);  // the figure's and ours
}

TEST_F(Shapes, GroupsMoveScaleAndTurnWhatTheyHold) {
  ObjectRef group = Make(Group2DClassDefinition), inner = Make(Group2DClassDefinition);
  ObjectRef rect = Make(RectShapeClassDefinition), curve = Make(CurveShapeClassDefinition);
  ObjectRef oval = Make(OvalShapeClassDefinition);
  Fields<CurveShapeObject>(curve)->control[0] = {1, 2};
  Fields<CurveShapeObject>(curve)->control[1] = {3, 4};
  // The tree is group { rect, inner { curve, oval } }, so the curve and the oval are reached only
  // through a nested group.
  Group2DAppend(group.Get(), rect.Get());
  Group2DAppend(group.Get(), inner.Get());
  Group2DAppend(inner.Get(), curve.Get());
  Group2DAppend(inner.Get(), oval.Get());

  SetX(group, 10);
  Object2DDoubleSetter(group.Get(), offsetof(Object2DObject, y), 5);
  for (const ObjectRef* o : {&rect, &inner, &curve, &oval}) {
    EXPECT_EQ(10, Base(*o)->x);
    EXPECT_EQ(5, Base(*o)->y);
  }
  CurveShapeObject* c = Fields<CurveShapeObject>(curve);
  // The end and both control points of a curve move by the same amount as its start: 100 + 10, and
  // for the second control point's y, 4 + 5 = 9.
  EXPECT_EQ(110, c->x2);
  EXPECT_EQ(105, c->y2);
  EXPECT_EQ(11, c->control[0].x);
  EXPECT_EQ(9, c->control[1].y);

  // A scale of 0 or below is ignored altogether: neither the group nor its items change.
  for (double scale : {0.0, -1.0}) {
    Object2DDoubleSetter(group.Get(), offsetof(Object2DObject, scale), scale);
    EXPECT_EQ(1, Base(group)->scale);
    EXPECT_EQ(1, Base(oval)->scale);
    EXPECT_EQ(110, c->x2);
  }
  // Moves the rectangle 10 away from the group's position, so that scaling and turning about that
  // position become visible.
  Object2DSetPosition(rect.Get(), 20, 5);
  Object2DSetScale(group.Get(), 2);
  EXPECT_EQ(30, Base(rect)->x);  // 10 + (20 - 10) * 2
  EXPECT_EQ(2, Base(rect)->scale);
  EXPECT_EQ(2, Base(oval)->scale);
  // 10 + (110 - 10) * 2. The curve starts at the group's own position, so the start itself stays
  // where it is.
  EXPECT_EQ(210, c->x2);  // scaled about the curve's start
  EXPECT_EQ(2, Base(curve)->scale);

  Object2DSetRotation(group.Get(), kPi / 2);
  // A quarter turn takes an offset (dx, dy) to (-dy, dx): (20, 0) becomes (0, 20), which added to
  // (10, 5) is (10, 25).
  EXPECT_NEAR(10, Base(rect)->x, 1e-9);  // (10 + 20, 5) turned about (10, 5)
  EXPECT_NEAR(25, Base(rect)->y, 1e-9);
  EXPECT_NEAR(kPi / 2, Base(rect)->rotation, 1e-12);
  EXPECT_NEAR(kPi / 2, Base(curve)->rotation, 1e-12);
  // The offset (200, 200) becomes (-200, 200), so only x changes.
  EXPECT_NEAR(-190, c->x2, 1e-9);  // (210, 205) turned about (10, 5)
  EXPECT_NEAR(205, c->y2, 1e-9);
}

TEST_F(Shapes, GroupListsCheckTheirIndexes) {
  ObjectRef group = Make(Group2DClassDefinition);
  ObjectRef a = Make(RectShapeClassDefinition), b = Make(OvalShapeClassDefinition);
  ObjectRef c = Make(ArcShapeClassDefinition);
  Group2DAppend(group.Get(), a.Get());
  Group2DInsert(group.Get(), 1, b.Get());  // at Count: appends
  // The order is now c, a, b, which the index checks below rely on.
  Group2DInsert(group.Get(), 0, c.Get());
  EXPECT_EQ(3, Group2DCount(group.Get(), 0));
  EXPECT_EQ("OutOfBoundsException", RaisedClass([&] { Group2DInsert(group.Get(), 4, a.Get()); }));
  EXPECT_EQ("OutOfBoundsException", RaisedClass([&] { Group2DInsert(group.Get(), -1, a.Get()); }));
  EXPECT_EQ("OutOfBoundsException", RaisedClass([&] {
              EXPECT_EQ(nullptr, Group2DGetItem(group.Get(), 3));
            }));
  EXPECT_EQ("OutOfBoundsException", RaisedClass([&] { Group2DSetItem(group.Get(), 3, a.Get()); }));
  EXPECT_EQ("OutOfBoundsException", RaisedClass([&] { Group2DRemoveByIndex(group.Get(), 3); }));
  EXPECT_EQ(3, Group2DCount(group.Get(), 0));
  EXPECT_EQ(c, ObjectRef::Adopt(Group2DGetItem(group.Get(), 0)));
  EXPECT_EQ(b, ObjectRef::Adopt(Group2DGetItem(group.Get(), 2)));
  // One reference is ours and one the group's; the refused calls with a have kept none.
  EXPECT_EQ(2, RefCount(a));

  Group2DSetItem(group.Get(), 1, b.Get());  // a replaced
  EXPECT_EQ(1, RefCount(a));
  // The list is now c, b, b, with a reference held for each place, plus ours.
  EXPECT_EQ(3, RefCount(b));
  Group2DRemoveByObject(group.Get(), b.Get());  // the first only
  EXPECT_EQ(2, Group2DCount(group.Get(), 0));
  EXPECT_EQ(b, ObjectRef::Adopt(Group2DGetItem(group.Get(), 1)));
  Group2DRemoveByObject(group.Get(), a.Get());  // absent: nothing
  Group2DRemoveByIndex(group.Get(), 0);
  // Removing the item at index 0 gives back the group's reference to c, and only ours is left.
  EXPECT_EQ(1, RefCount(c));
  EXPECT_EQ(1, Group2DCount(group.Get(), 0));
}

TEST_F(Shapes, StorageShrinksWhenMoreThanTwoIncrementsAreFree) {
  ObjectRef group = Make(Group2DClassDefinition);
  ObjectRef a = Make(RectShapeClassDefinition);
  Group2DObject* g = Fields<Group2DObject>(group);
  for (int i = 0; i < 50; ++i) Group2DAppend(group.Get(), a.Get());
  // Storage grows in steps of 16, and 50 items need four of them.
  EXPECT_EQ(64u, g->capacity);
  while (g->count > 32) Group2DRemoveByIndex(group.Get(), 0);
  EXPECT_EQ(64u, g->capacity);  // 32 free: not more than two increments
  Group2DRemoveByIndex(group.Get(), 0);
  // 31 items leave 33 places free, more than two steps of 16, so the storage is cut to 32.
  EXPECT_EQ(32u, g->capacity);  // the smallest multiple above 31
  // The group's 31 references and ours; each removal has given back one.
  EXPECT_EQ(32, RefCount(a));
  // Releasing the group gives back what its remaining items held.
  group.Reset();
  EXPECT_EQ(1, RefCount(a));
}

TEST_F(Shapes, AGroupNeverHoldsItselfOrAnAncestor) {
  ObjectRef outer = Make(Group2DClassDefinition), middle = Make(Group2DClassDefinition);
  ObjectRef inner = Make(FigureShapeClassDefinition), rect = Make(RectShapeClassDefinition);
  Group2DAppend(outer.Get(), middle.Get());
  Group2DAppend(middle.Get(), rect.Get());
  Group2DAppend(middle.Get(), inner.Get());
  const struct {
    const char* what;
    RuntimeObject* group;
    RuntimeObject* item;
  } cases[] = {
      {"itself", outer.Get(), outer.Get()},
      {"its parent", middle.Get(), outer.Get()},
      {"a grandparent", inner.Get(), outer.Get()},
      {"a figure holding itself", inner.Get(), inner.Get()},
  };
  for (const auto& k : cases) {
    int32_t count = Group2DCount(k.group, 0);
    // The item's count is taken before the calls, so a refused call that kept a reference would
    // show up below.
    int32_t references = k.item->refCount;
    EXPECT_EQ("OutOfBoundsException", RaisedClass([&] { Group2DAppend(k.group, k.item); }))
        << k.what;
    EXPECT_EQ("OutOfBoundsException", RaisedClass([&] { Group2DInsert(k.group, 0, k.item); }))
        << k.what;
    // The figure is empty, so it has no place 0 whose item could be replaced.
    if (count > 0) {
      RuntimeObject* before = Group2DGetItem(k.group, 0);
      EXPECT_EQ("OutOfBoundsException", RaisedClass([&] { Group2DSetItem(k.group, 0, k.item); }))
          << k.what;
      ObjectRef after = ObjectRef::Adopt(Group2DGetItem(k.group, 0));
      // A refused replacement must leave the old item in its place, not just the right number of
      // items.
      EXPECT_EQ(before, after.Get());
      // Group2DGetItem gave a reference to a plain pointer, so it has to be released by hand.
      RuntimeUnlockObject(before);
    }
    EXPECT_EQ(count, Group2DCount(k.group, 0)) << k.what;
    EXPECT_EQ(references, k.item->refCount) << k.what;
  }
  // The same shape in two groups, and a group in two places, stay allowed.
  EXPECT_EQ("", RaisedClass([&] {
              Group2DAppend(outer.Get(), rect.Get());
              Group2DAppend(outer.Get(), inner.Get());
              // This takes the rectangle out of middle, which now holds inner twice; outer holds
              // middle, the rectangle and inner.
              Group2DSetItem(middle.Get(), 0, inner.Get());
            }));
  SetX(outer, 10);
  // Sharing is allowed, but a move is applied once for each path down from the outer group: twice
  // through middle and once directly, 3 x 10. The rectangle has one place left and moves once.
  EXPECT_EQ(30, Base(inner)->x);  // moved once for each of its three places
  EXPECT_EQ(10, Base(rect)->x);
}

TEST_F(Shapes, PointListsGrowAndKeepTheirPointsWhenCut) {
  ShapePointList list;
  list.growth = 0;  // grows by its capacity, at least 16
  for (int i = 0; i < 20; ++i) ASSERT_TRUE(list.Append(i, -i));
  // The first append makes room for 16 and the seventeenth doubles it.
  EXPECT_EQ(32u, list.capacity);
  // Setting an index past the end makes room for it and raises the count to index + 1.
  ASSERT_TRUE(list.Set(40, 1, 1));
  EXPECT_EQ(41u, list.count);
  // Cutting the capacity below the count cuts the count as well, and the first five points keep
  // their values.
  ASSERT_TRUE(ShapePointArraySetCapacity(&list, 5));
  EXPECT_EQ(5u, list.count);
  EXPECT_EQ(4, list[4].x);
  EXPECT_EQ(-4, list[4].y);
}

}  // namespace
