// The shapes' constructors and destructors, their property accessors, and
// the moves, scalings and turns that groups pass on to their items and
// curves apply to their points.
#include "graphics/shapes/Object2D.h"

#include <math.h>

#include "graphics/port/DrawablePane.h"
#include "graphics/port/PictureObject.h"
#include "objects/core/RuntimeExceptionRaise.h"
#include "support/strings/String.h"

namespace {

const double kTwoPi = 2 * M_PI;

template <typename T>
T* As(RuntimeObject* o) {
  // Nothing checks the kind here; the caller must already know it.
  return reinterpret_cast<T*>(o);
}

// The offset counts bytes from the start of the object, as offsetof gives it, and must name a
// double field.
double* DoubleField(RuntimeObject* o, int32_t offset) {
  return reinterpret_cast<double*>(reinterpret_cast<uint8_t*>(o) + offset);
}

// Turns (x, y) about (cx, cy) by the angle's cosine and sine.
void Turn(double cx, double cy, double c, double s, double* x, double* y) {
  // Both differences are taken before either result is written, since the new y needs the old x. A
  // quarter turn (c = 0, s = 1) about (0, 0) takes (10, 0) to (0, 10).
  double dx = *x - cx, dy = *y - cy;
  *x = cx + c * dx - s * dy;
  *y = cy + s * dx + c * dy;
}

// The curve's end and control points, which move with its start.
ShapePoint* CurvePoint(CurveShapeObject* curve, int i) {
  // The end point is two separate fields viewed as one ShapePoint, which works only while y2
  // directly follows x2. Index 0 is the end point, 1 and 2 are the control points.
  static_assert(offsetof(CurveShapeObject, y2) == offsetof(CurveShapeObject, x2) + 8, "");
  return i == 0 ? reinterpret_cast<ShapePoint*>(&curve->x2) : &curve->control[i - 1];
}

// Control point 1 or 2 of the curve by index 0 or 1; any other index
// raises OutOfBoundsException and gives null.
ShapePoint* ControlPoint(RuntimeObject* o, int32_t index) {
  if (!o) return nullptr;
  if (index < 0 || index > 1) {
    RaiseRuntimeExceptionNamed("OutOfBoundsException");
    return nullptr;
  }
  return &As<CurveShapeObject>(o)->control[index];
}

}  // namespace

extern "C" {

void Object2DConstructor(RuntimeObject* o) {
  Object2DObject* s = AsObject2D(o);
  // The constructors below put their own kind here; moving, scaling and turning choose their path
  // by it.
  s->kind = kShapeObject2D;
  s->scale = 1.0;
  s->fill = 1.0;
  s->border = 0.0;
  s->borderWidth = 1.0;
}

void RectShapeConstructor(RuntimeObject* o) {
  RectShapeObject* r = As<RectShapeObject>(o);
  r->base.kind = kShapeRect;
  r->width = 100.0;
  r->height = 100.0;
}

void RoundRectShapeConstructor(RuntimeObject* o) { AsObject2D(o)->kind = kShapeRoundRect; }

void OvalShapeConstructor(RuntimeObject* o) { AsObject2D(o)->kind = kShapeOval; }

void ArcShapeConstructor(RuntimeObject* o) {
  ArcShapeObject* a = As<ArcShapeObject>(o);
  a->oval.rect.base.kind = kShapeArc;
  a->startAngle = 0;
  // Angles are in radians, so this is a quarter turn.
  a->arcAngle = M_PI / 2;
}

void PixmapShapeConstructor(RuntimeObject* o) {
  PixmapShapeObject* p = As<PixmapShapeObject>(o);
  p->rect.base.kind = kShapePixmap;
  p->rect.width = 0;
  p->rect.height = 0;
}

void PixmapShapeImageCtor(RuntimeObject* o, RuntimeObject* image) {
  if (!o) return;
  PixmapShapeObject* p = As<PixmapShapeObject>(o);
  p->rect.base.kind = kShapePixmap;
  Drawable* drawable = PictureGetDrawable(image);
  if (!drawable) {
    p->rect.width = p->rect.height = 0;
    return;
  }
  int32_t width = 0, height = 0;
  drawable->GetSize(&width, &height);
  // Runs while the field still names the old image, so that its reference is given up as the new
  // one is taken. The destructor then has exactly one to release.
  RuntimeLockUnlockObjects(image, p->image);
  p->image = image;
  p->rect.width = width;
  p->rect.height = height;
  p->sourceWidth = width;
  p->sourceHeight = height;
}

void PixmapShapeDestructor(RuntimeObject* o) {
  PixmapShapeObject* p = As<PixmapShapeObject>(o);
  RuntimeObject* image = p->image;
  p->image = nullptr;
  RuntimeUnlockObject(image);
}

void StringShapeConstructor(RuntimeObject* o) {
  StringShapeObject* s = As<StringShapeObject>(o);
  s->base.kind = kShapeString;
  s->textSize = 12.0;
  string::Adopt(s->text);
  string::Adopt(s->textFont);
  s->text = string("-").ExtractStringStorage();
  s->textFont = string("System").ExtractStringStorage();
}

void StringShapeDestructor(RuntimeObject* o) {
  StringShapeObject* s = As<StringShapeObject>(o);
  // Each adopted temporary takes over the field's storage and drops it at the end of the
  // statement. The fields are then nulled so that they no longer name it.
  string::Adopt(s->text);
  string::Adopt(s->textFont);
  s->text = s->textFont = nullptr;
}

void CurveShapeConstructor(RuntimeObject* o) {
  CurveShapeObject* c = As<CurveShapeObject>(o);
  c->base.kind = kShapeCurve;
  c->base.fill = 0.0;
  c->base.border = 1.0;
  c->x2 = 100.0;
  c->y2 = 100.0;
}

// Position, rotation and scale go through their setters, because a plain store would leave a
// group's items or a curve's points behind. Setting x passes the present y along, and the reverse.
// Other offsets are written directly.
void Object2DDoubleSetter(RuntimeObject* o, int32_t offset, double value) {
  if (!o) return;
  Object2DObject* s = AsObject2D(o);
  switch (offset) {
    case offsetof(Object2DObject, x): Object2DSetPosition(o, value, s->y); break;
    case offsetof(Object2DObject, y): Object2DSetPosition(o, s->x, value); break;
    case offsetof(Object2DObject, rotation): Object2DSetRotation(o, value); break;
    case offsetof(Object2DObject, scale): Object2DSetScale(o, value); break;
    default: *DoubleField(o, offset) = value;
  }
}

// The field holds a fraction and the property a percentage: 0.25 reads as 25, and writing 50
// stores 0.5.
double doublePercentGetter(RuntimeObject* o, int32_t offset) {
  return o ? *DoubleField(o, offset) * 100 : 0;
}

void doublePercentSetter(RuntimeObject* o, int32_t offset, double value) {
  if (o) *DoubleField(o, offset) = value * 0.01;
}

void ArcStartAngleSetter(RuntimeObject* o, int32_t offset, double value) {
  if (!o) return;
  double angle = fmod(value, kTwoPi);
  // The remainder from fmod keeps the sign of the value, so a negative angle needs one full turn
  // added: -π/2 is stored as 3π/2.
  if (angle < 0) angle += kTwoPi;
  *DoubleField(o, offset) = angle;
}

void CurveOrderSetter(RuntimeObject* o, int32_t, int32_t value) {
  if (!o) return;
  // The orders are 0 for a line, 1 for a quadratic and 2 for a cubic curve. A refused value leaves
  // the old order in place.
  if (value < 0 || value > 2) {
    RaiseRuntimeExceptionNamed("OutOfBoundsException");
    return;
  }
  As<CurveShapeObject>(o)->order = value;
}

double CurveGetControlX(RuntimeObject* o, int32_t index) {
  ShapePoint* p = ControlPoint(o, index);
  // A bad index has already raised in ControlPoint; 0 is merely what is returned.
  return p ? p->x : 0;
}

void CurveSetControlX(RuntimeObject* o, int32_t index, double value) {
  if (ShapePoint* p = ControlPoint(o, index)) p->x = value;
}

double CurveGetControlY(RuntimeObject* o, int32_t index) {
  ShapePoint* p = ControlPoint(o, index);
  return p ? p->y : 0;
}

void CurveSetControlY(RuntimeObject* o, int32_t index, double value) {
  if (ShapePoint* p = ControlPoint(o, index)) p->y = value;
}

}  // extern "C"

void Object2DSetPosition(RuntimeObject* o, double x, double y) {
  if (!o) return;
  Object2DObject* s = AsObject2D(o);
  // Items and curve points hold absolute coordinates, so they are moved by the difference. A group
  // going from (10, 10) to (15, 10) takes an item at (20, 30) to (25, 30). The group's own
  // position is stored last, and groups inside it pass the move on in turn.
  double dx = x - s->x, dy = y - s->y;
  if (IsGroupKind(s->kind)) {
    Group2DObject* g = As<Group2DObject>(o);
    for (uint32_t i = 0; i < g->count; ++i) {
      RuntimeObject* item = g->items[i];
      if (item) Object2DSetPosition(item, AsObject2D(item)->x + dx, AsObject2D(item)->y + dy);
    }
  } else if (s->kind == kShapeCurve) {
    CurveShapeObject* c = As<CurveShapeObject>(o);
    for (int i = 0; i < 3; ++i) {
      CurvePoint(c, i)->x += dx;
      CurvePoint(c, i)->y += dy;
    }
  }
  s->x = x;
  s->y = y;
}

void Object2DSetScale(RuntimeObject* o, double scale) {
  if (!o) return;
  Object2DObject* s = AsObject2D(o);
  if (IsGroupKind(s->kind)) {
    // Written so that NaN is refused as well as zero and negatives. A stored scale of 0 would make
    // the next factor divide by zero. Shapes that are neither groups nor curves skip this test and
    // just store the value.
    if (!(scale > 0)) return;
    // Items already carry the old scale, so only the ratio is applied. Going from 2 to 3 gives
    // 1.5: an item 10 to the right of the group's x ends 15 to the right, and its own scale of 1
    // becomes 1.5.
    double factor = scale / s->scale;
    Group2DObject* g = As<Group2DObject>(o);
    for (uint32_t i = 0; i < g->count; ++i) {
      RuntimeObject* item = g->items[i];
      if (!item) continue;
      Object2DObject* t = AsObject2D(item);
      Object2DSetPosition(item, s->x + (t->x - s->x) * factor, s->y + (t->y - s->y) * factor);
      Object2DSetScale(item, t->scale * factor);
    }
  } else if (s->kind == kShapeCurve) {
    if (!(scale > 0)) return;
    double factor = scale / s->scale;
    CurveShapeObject* c = As<CurveShapeObject>(o);
    // The start point is the fixed centre, so only the end and control points move.
    for (int i = 0; i < 3; ++i) {
      ShapePoint* p = CurvePoint(c, i);
      p->x = s->x + (p->x - s->x) * factor;
      p->y = s->y + (p->y - s->y) * factor;
    }
  }
  s->scale = scale;
}

void Object2DSetRotation(RuntimeObject* o, double rotation) {
  if (!o) return;
  Object2DObject* s = AsObject2D(o);
  // Only the change is applied, as items and points already hold the old rotation: going from 0.5
  // to 0.75 turns them by 0.25.
  double delta = rotation - s->rotation, c = cos(delta), n = sin(delta);
  if (IsGroupKind(s->kind)) {
    Group2DObject* g = As<Group2DObject>(o);
    for (uint32_t i = 0; i < g->count; ++i) {
      RuntimeObject* item = g->items[i];
      if (!item) continue;
      Object2DObject* t = AsObject2D(item);
      // Turned in copies, because Object2DSetPosition must still find the item's old position to
      // work out how far its contents move.
      double x = t->x, y = t->y;
      Turn(s->x, s->y, c, n, &x, &y);
      Object2DSetPosition(item, x, y);
      // The item has now been carried around the group's position; this turns it about its own by
      // the same angle.
      Object2DSetRotation(item, t->rotation + delta);
    }
  } else if (s->kind == kShapeCurve) {
    CurveShapeObject* curve = As<CurveShapeObject>(o);
    for (int i = 0; i < 3; ++i) Turn(s->x, s->y, c, n, &CurvePoint(curve, i)->x, &CurvePoint(curve, i)->y);
  }
  s->rotation = rotation;
}
