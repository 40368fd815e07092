/* The 2D shapes: the instance records of Object2D and its nine shape
 * classes, their kind codes and their entry points. Compiled code reads and
 * writes the fields through property rows whose parameter is the field's
 * byte offset, so the offsets below are part of the class descriptions
 * and are asserted.
 *
 * Every shape starts with the Object2D fields; each class adds its own
 * after its parent's. Lengths and positions are doubles in port pixels,
 * angles doubles in radians (positive turns from +x towards +y, clockwise
 * on screen). Shapes are told apart by their kind code, never by class.
 *
 *   Object2D        24 kind, 28 FillColor, 32 BorderColor, 36 X, 44 Y,
 *                   52 Rotation, 60 Scale, 68 Fill, 76 Border (fractions),
 *                   84 BorderWidth; 92 bytes
 *   RectShape       92 Width, 100 Height; 108
 *   RoundRectShape  108 CornerWidth, 116 CornerHeight, 124 Segments; 128
 *   OvalShape       108 Segments; 112
 *   ArcShape        112 StartAngle, 120 ArcAngle; 128
 *   PixmapShape     108 Image, 112 SourceLeft, 116 SourceTop,
 *                   120 SourceWidth, 124 SourceHeight; 128
 *   StringShape     92 TextSize, 100 Text, 104 TextFont, 108 Bold,
 *                   109 Italic, 110 Underline; 112
 *   CurveShape      92 X2, 100 Y2, 108 control 1 (x, y), 124 control 2,
 *                   140 Order, 144 Segments; 148
 *   Group2D,        92 growth increment, 96 items, 100 count,
 *   FigureShape     104 capacity; 108
 */
#pragma once
#include <stddef.h>
#include <stdint.h>

#include "objects/core/RuntimeObject.h"
#include "objects/classes/ObjectDefinition.h"
#include "support/records/RecordLayout.h"

/* Four characters, the first in the most significant byte. */
#define QN_SHAPE_KIND(a, b, c, d) \
  ((uint32_t)(a) << 24 | (uint32_t)(b) << 16 | (uint32_t)(c) << 8 | (uint32_t)(d))

enum : uint32_t {
  kShapeObject2D = QN_SHAPE_KIND('o', 'b', '2', 'D'),
  kShapeRect = QN_SHAPE_KIND('r', 'e', 'c', 't'),
  kShapeRoundRect = QN_SHAPE_KIND('r', 'o', 'u', 'n'),
  kShapeOval = QN_SHAPE_KIND('o', 'v', 'a', 'l'),
  kShapeArc = QN_SHAPE_KIND('a', 'r', 'c', ' '),
  kShapePixmap = QN_SHAPE_KIND('p', 'i', 'x', ' '),
  kShapeString = QN_SHAPE_KIND('s', 't', 'r', 'n'),
  kShapeCurve = QN_SHAPE_KIND('c', 'u', 'r', 'v'),
  kShapeGroup = QN_SHAPE_KIND('g', 'r', 'u', 'p'),
  kShapeFigure = QN_SHAPE_KIND('f', 'i', 'g', 'r'),
};

struct Object2DObject {
  RuntimeObject header;
  uint32_t kind;
  uint32_t fillColor;    /* 0xRRGGBB */
  uint32_t borderColor;  /* 0xRRGGBB */
  double x, y;           /* the origin: the centre, or a curve's start */
  double rotation;
  double scale;
  double fill;    /* opacity as a fraction; the property reads percent */
  double border;  /* likewise */
  double borderWidth;
};
QN_ASSERT_OFFSET(Object2DObject, kind, 24);
QN_ASSERT_OFFSET(Object2DObject, fillColor, 28);
QN_ASSERT_OFFSET(Object2DObject, borderColor, 32);
QN_ASSERT_OFFSET(Object2DObject, x, 36);
QN_ASSERT_OFFSET(Object2DObject, y, 44);
QN_ASSERT_OFFSET(Object2DObject, rotation, 52);
QN_ASSERT_OFFSET(Object2DObject, scale, 60);
QN_ASSERT_OFFSET(Object2DObject, fill, 68);
QN_ASSERT_OFFSET(Object2DObject, border, 76);
QN_ASSERT_OFFSET(Object2DObject, borderWidth, 84);
QN_ASSERT_SIZE(Object2DObject, 92);

struct RectShapeObject {
  Object2DObject base;
  double width, height;
};
QN_ASSERT_OFFSET(RectShapeObject, width, 92);
QN_ASSERT_OFFSET(RectShapeObject, height, 100);
QN_ASSERT_SIZE(RectShapeObject, 108);

struct RoundRectShapeObject {
  RectShapeObject rect;
  double cornerWidth, cornerHeight;
  int32_t segments;
};
QN_ASSERT_OFFSET(RoundRectShapeObject, cornerWidth, 108);
QN_ASSERT_OFFSET(RoundRectShapeObject, cornerHeight, 116);
QN_ASSERT_OFFSET(RoundRectShapeObject, segments, 124);
QN_ASSERT_SIZE(RoundRectShapeObject, 128);

struct OvalShapeObject {
  RectShapeObject rect;
  int32_t segments;
};
QN_ASSERT_OFFSET(OvalShapeObject, segments, 108);
QN_ASSERT_SIZE(OvalShapeObject, 112);

struct ArcShapeObject {
  OvalShapeObject oval;
  double startAngle;  /* always in [0, 2 pi) */
  double arcAngle;
};
QN_ASSERT_OFFSET(ArcShapeObject, startAngle, 112);
QN_ASSERT_OFFSET(ArcShapeObject, arcAngle, 120);
QN_ASSERT_SIZE(ArcShapeObject, 128);

struct PixmapShapeObject {
  RectShapeObject rect;
  RuntimeObject* image; /* a Picture, one reference, or nil */
  int32_t sourceLeft, sourceTop, sourceWidth, sourceHeight;
};
QN_ASSERT_OFFSET(PixmapShapeObject, image, 108);
QN_ASSERT_OFFSET(PixmapShapeObject, sourceLeft, 112);
QN_ASSERT_OFFSET(PixmapShapeObject, sourceTop, 116);
QN_ASSERT_OFFSET(PixmapShapeObject, sourceWidth, 120);
QN_ASSERT_OFFSET(PixmapShapeObject, sourceHeight, 124);
QN_ASSERT_SIZE(PixmapShapeObject, 128);

struct StringShapeObject {
  Object2DObject base;
  double textSize;
  stringStorage* text;     /* one reference each */
  stringStorage* textFont;
  uint8_t bold, italic, underline;
};
QN_ASSERT_OFFSET(StringShapeObject, textSize, 92);
QN_ASSERT_OFFSET(StringShapeObject, text, 100);
QN_ASSERT_OFFSET(StringShapeObject, textFont, 104);
QN_ASSERT_OFFSET(StringShapeObject, bold, 108);
QN_ASSERT_OFFSET(StringShapeObject, italic, 109);
QN_ASSERT_OFFSET(StringShapeObject, underline, 110);
QN_ASSERT_SIZE(StringShapeObject, 112);

struct ShapePoint {
  double x, y;
};
QN_ASSERT_SIZE(ShapePoint, 16);

/* A curve's points are port coordinates, not relative to X and Y: the
 * start is (X, Y). Order 0 is a line, 1 quadratic (control 1), 2 cubic. */
struct CurveShapeObject {
  Object2DObject base;
  double x2, y2;
  ShapePoint control[2];
  int32_t order;
  int32_t segments;
};
QN_ASSERT_OFFSET(CurveShapeObject, x2, 92);
QN_ASSERT_OFFSET(CurveShapeObject, y2, 100);
QN_ASSERT_OFFSET(CurveShapeObject, control, 108);
QN_ASSERT_OFFSET(CurveShapeObject, order, 140);
QN_ASSERT_OFFSET(CurveShapeObject, segments, 144);
QN_ASSERT_SIZE(CurveShapeObject, 148);

/* Group2D and FigureShape: the items, one reference each. */
struct Group2DObject {
  Object2DObject base;
  uint32_t growth;
  RuntimeObject** items;
  uint32_t count;
  uint32_t capacity;
};
QN_ASSERT_OFFSET(Group2DObject, growth, 92);
QN_ASSERT_OFFSET(Group2DObject, items, 96);
QN_ASSERT_OFFSET(Group2DObject, count, 100);
QN_ASSERT_OFFSET(Group2DObject, capacity, 104);
QN_ASSERT_SIZE(Group2DObject, 108);

inline Object2DObject* AsObject2D(RuntimeObject* o) { return reinterpret_cast<Object2DObject*>(o); }
inline uint32_t ShapeKind(RuntimeObject* o) { return o ? AsObject2D(o)->kind : 0; }
inline bool IsGroupKind(uint32_t kind) { return kind == kShapeGroup || kind == kShapeFigure; }

ObjectDefinition* Object2DClassDefinition();
ObjectDefinition* RectShapeClassDefinition();
ObjectDefinition* RoundRectShapeClassDefinition();
ObjectDefinition* OvalShapeClassDefinition();
ObjectDefinition* ArcShapeClassDefinition();
ObjectDefinition* PixmapShapeClassDefinition();
ObjectDefinition* StringShapeClassDefinition();
ObjectDefinition* CurveShapeClassDefinition();
ObjectDefinition* Group2DClassDefinition();
ObjectDefinition* FigureShapeClassDefinition();

/* The ten classes in registration order (a group of the class library). */
extern const ClassSpecList kObject2DClasses;

/* Setters behind the X, Y, Rotation and Scale properties: groups move,
 * scale and turn their items with them, curves their points. */
void Object2DSetPosition(RuntimeObject* shape, double x, double y);
void Object2DSetScale(RuntimeObject* shape, double scale);
void Object2DSetRotation(RuntimeObject* shape, double rotation);

extern "C" {
void Object2DConstructor(RuntimeObject* o);
void RectShapeConstructor(RuntimeObject* o);
void RoundRectShapeConstructor(RuntimeObject* o);
void OvalShapeConstructor(RuntimeObject* o);
void ArcShapeConstructor(RuntimeObject* o);
void PixmapShapeConstructor(RuntimeObject* o);
void PixmapShapeImageCtor(RuntimeObject* o, RuntimeObject* image);
void PixmapShapeDestructor(RuntimeObject* o);
void StringShapeConstructor(RuntimeObject* o);
void StringShapeDestructor(RuntimeObject* o);
void CurveShapeConstructor(RuntimeObject* o);
void Group2DConstructor(RuntimeObject* o);
void Group2DDestructor(RuntimeObject* o);
void FigureShapeConstructor(RuntimeObject* o);
void FigureShapeDestructor(RuntimeObject* o);

/* Property accessors (the parameter is the field's offset). */
void Object2DDoubleSetter(RuntimeObject* o, int32_t offset, double value);
double doublePercentGetter(RuntimeObject* o, int32_t offset);
void doublePercentSetter(RuntimeObject* o, int32_t offset, double value);
void ArcStartAngleSetter(RuntimeObject* o, int32_t offset, double value);
void CurveOrderSetter(RuntimeObject* o, int32_t offset, int32_t value);
int32_t Group2DCount(RuntimeObject* o, int32_t parameter);

int32_t RectShapeContains(RuntimeObject* o, double x, double y);
double CurveGetControlX(RuntimeObject* o, int32_t index);
void CurveSetControlX(RuntimeObject* o, int32_t index, double value);
double CurveGetControlY(RuntimeObject* o, int32_t index);
void CurveSetControlY(RuntimeObject* o, int32_t index, double value);

void Group2DAppend(RuntimeObject* group, RuntimeObject* item);
void Group2DInsert(RuntimeObject* group, int32_t index, RuntimeObject* item);
RuntimeObject* Group2DGetItem(RuntimeObject* group, int32_t index);
void Group2DSetItem(RuntimeObject* group, int32_t index, RuntimeObject* item);
void Group2DRemoveByObject(RuntimeObject* group, RuntimeObject* item);
void Group2DRemoveByIndex(RuntimeObject* group, int32_t index);
void FigureShapeAddLine(RuntimeObject* figure, float x1, float y1, float x2, float y2);
void FigureShapeAddQuad(RuntimeObject* figure, float x1, float y1, float x2, float y2, float cx1,
                        float cy1);
void FigureShapeAddCubic(RuntimeObject* figure, float x1, float y1, float x2, float y2, float cx1,
                         float cy1, float cx2, float cy2);
}
