// The shape plotter's text and pictures. Turned text and pictures are drawn
// on square off-screen panes, turned into another square with its mask,
// and the turned square's visible box is drawn into the port.
#include <math.h>

#include "graphics/port/DrawablePane.h"
#include "graphics/port/PictureObject.h"
#include "graphics/shapes/ShapePlotSupport.h"
#include "graphics/shapes/ShapePlotter.h"
#include "support/report/FailureReport.h"

namespace {

ShapeRotateRoutine gRotate = nullptr;

struct Box {
  int32_t left, top, width, height;
};

// The part of a square that a rectangle of it covers once turned by r
// about the rectangle's centre, a pixel to spare on every side.
Box RotatedBox(int32_t left, int32_t top, int32_t width, int32_t height, double r) {
  double hw = width / 2.0, hh = height / 2.0, c = cos(r), s = sin(r);
  double minx = 0, maxx = 0, miny = 0, maxy = 0;
  const double corners[4][2] = {{-hw, -hh}, {hw, -hh}, {hw, hh}, {-hw, hh}};
  for (const auto& p : corners) {
    double x = p[0] * c - p[1] * s, y = p[0] * s + p[1] * c;
    minx = fmin(minx, x);
    maxx = fmax(maxx, x);
    miny = fmin(miny, y);
    maxy = fmax(maxy, y);
  }
  Box box;
  box.left = (int32_t)(left + hw + minx - 1);
  box.top = (int32_t)(top + hh + miny - 1);
  if (box.left < 0) box.left = 0;
  if (box.top < 0) box.top = 0;
  box.width = (int32_t)(maxx - minx + 3);
  box.height = (int32_t)(maxy - miny + 3);
  return box;
}

// A square off-screen pane (null without its pixmap).
DrawablePane* NewSquare(int32_t size) {
  DrawablePane* pane = new DrawablePane(QN::Point{0, 0}, QN::Point{size, size}, 32);
  if (DrawablePaneHasPixmap(pane)) return pane;
  DrawableRelease(pane);
  return nullptr;
}

// The string shape's font and fill colour on the port.
void ApplyFont(Graphics* port, const StringShapeObject* s) {
  port->SetTextFont(string(s->textFont));
  port->SetTextSize((int32_t)(s->base.scale * s->textSize));
  port->SetTextStyle((s->bold ? 1 : 0) | (s->italic ? 2 : 0) | (s->underline ? 4 : 0));
  port->SetForeColor(ShapeColour(s->base.fillColor));
}

// Cuts one side of a source (start, length) to the picture's size, the
// destination (position, size) scaled with it. The length is above 0.
void ClipSource(int32_t* start, int32_t* length, int32_t* position, int32_t* size, int32_t limit) {
  if (*start < 0) {
    int32_t cut = (int32_t)((int64_t)-*start * *size / *length);
    *size -= cut;
    *position += cut;
    *length += *start;
    *start = 0;
  }
  if (*length > 0 && *start + *length > limit) {
    *size = (int32_t)((int64_t)(limit - *start) * *size / *length);
    *length = limit - *start;
  }
}

}  // namespace

void ShapePlotterSetRotation(ShapeRotateRoutine rotate) { gRotate = rotate; }

void ShapePlotter::PlotString(RuntimeObject* shape) {
  if (!ShapeFills(mPort, shape)) return;
  const StringShapeObject* s = reinterpret_cast<StringShapeObject*>(shape);
  ApplyFont(mPort, s);
  string text(s->text);
  int32_t width = mPort->StringWidth(text);
  double r = fmod(s->base.rotation, 2 * M_PI);
  if (fabs(r) < 0.001) {
    mPort->DrawString(text, (int32_t)(PaneLeft() + s->base.x - width / 2),
                      (int32_t)(PaneTop() + s->base.y));
    return;
  }
  PlotRotatedString(shape, r);
}

// The text in black on a white square, turned into the mask of a square
// of the fill colour: the colour shows where the turned text is.
void ShapePlotter::PlotRotatedString(RuntimeObject* shape, double r) {
  if (!gRotate) return;
  const StringShapeObject* s = reinterpret_cast<StringShapeObject*>(shape);
  string text(s->text);
  int32_t width = mPort->StringWidth(text), ascent = mPort->TextAscent();
  if (width < 0 || ascent < 0) return;
  int32_t size = 2 * ascent + width + 4;
  if (size & 1) size++;
  DrawablePane* image = NewSquare(size);
  if (!image) return;
  Graphics* port = image->NewGraphics();
  ApplyFont(port, s);
  port->PaintRect(QN::RectFromSize(0, 0, size, size));
  DisposeGraphics(port);
  DrawablePane* mask = DrawableGetOffscreenPane(image);
  DrawablePane* lettering = NewSquare(size);
  if (mask && lettering) {
    port = lettering->NewGraphics();
    ApplyFont(port, s);
    port->SetForeColor(RGBColor{0, 0, 0});
    port->DrawString(text, (size - width) / 2, size / 2);
    DisposeGraphics(port);
    gRotate(lettering, mask, r, 1);
    int32_t left = (size - width) / 2 - 1, top = size / 2 - ascent - 1;
    Box box = RotatedBox(left, top, size - 2 * left, size - 2 * top, r);
    mPort->DrawPictureScaled((int32_t)(s->base.x - box.width / 2) + PaneLeft(),
                             (int32_t)(s->base.y - box.height / 2) + PaneTop(), box.width,
                             box.height, image, box.left, box.top, true);
  }
  DrawableRelease(lettering);
  DrawableRelease(image);
}

void ShapePlotter::PlotPixmap(RuntimeObject* shape) {
  PixmapShapeObject* p = reinterpret_cast<PixmapShapeObject*>(shape);
  Object2DObject* base = &p->rect.base;
  PictureObject* picture = reinterpret_cast<PictureObject*>(p->image);
  Drawable* drawable = picture ? picture->drawable : nullptr;
  if (ShapeFills(mPort, shape) && drawable) {
    int32_t pw = 0, ph = 0;
    drawable->GetSize(&pw, &ph);
    int32_t w = (int32_t)(p->rect.width * base->scale), h = (int32_t)(base->scale * p->rect.height);
    int32_t left = (int32_t)(base->x - w / 2), top = (int32_t)(base->y - h / 2);
    int32_t sl = p->sourceLeft, st = p->sourceTop, sw = p->sourceWidth, sh = p->sourceHeight;
    // An empty source or destination draws nothing (and is never divided
    // by).
    bool draw = w > 0 && h > 0 && sw > 0 && sh > 0;
    if (draw) {
      ClipSource(&sl, &sw, &left, &w, pw);
      ClipSource(&st, &sh, &top, &h, ph);
      draw = w > 0 && h > 0 && sw > 0 && sh > 0;
    }
    if (draw && fabs(base->rotation) <= 0.001) {
      mPort->DrawPicture(left + PaneLeft(), top + PaneTop(), w, h, drawable, sl, st, sw, sh,
                         picture->transparent != 0);
    } else if (draw) {
      const int32_t source[4] = {sl, st, sw, sh};
      PlotRotatedPixmap(shape, left, top, w, h, source);
    }
  }
  if (base->border >= 0.5 && base->borderWidth > 0) {
    double fill = base->fill;
    base->fill = 0;
    PlotClosedShape(shape);
    base->fill = fill;
  }
}

// The source drawn on a square with its edge pixels repeated around it,
// turned, and drawn through the turned mask of the picture.
void ShapePlotter::PlotRotatedPixmap(RuntimeObject* shape, int32_t, int32_t, int32_t w, int32_t h,
                                     const int32_t source[4]) {
  if (!gRotate) return;
  PixmapShapeObject* p = reinterpret_cast<PixmapShapeObject*>(shape);
  Drawable* drawable = reinterpret_cast<PictureObject*>(p->image)->drawable;
  double rotation = p->rect.base.rotation;
  int32_t size = w + h;
  if (size & 1) size++;
  int32_t ox = (size - w) / 2, oy = (size - h) / 2;
  int32_t sl = source[0], st = source[1], sw = source[2], sh = source[3];
  DrawablePane* from = NewSquare(size);
  DrawablePane* to = from ? NewSquare(size) : nullptr;
  if (from && to) {
    Graphics* port = from->NewGraphics();
    port->DrawPicture(ox, oy, w, h, drawable, sl, st, sw, sh, false);
    port->DrawPicture(ox, oy - 1, w, 1, drawable, sl, st, sw, 1, false);
    port->DrawPicture(ox, oy + h, w, 1, drawable, sl, st + sh - 1, sw, 1, false);
    port->DrawPicture(ox - 1, oy, 1, h, drawable, sl, st, 1, sh, false);
    port->DrawPicture(ox + w, oy, 1, h, drawable, sl + sw - 1, st, 1, sh, false);
    DisposeGraphics(port);
    gRotate(from, to, rotation, 2);
    DrawablePane* fromMask = DrawableGetOffscreenPane(from);
    DrawablePane* toMask = DrawableGetOffscreenPane(to);
    if (!fromMask || !toMask) {
      QNReportAssertion(__FILE__, __LINE__, "srcMask and dstMask");
    } else {
      port = fromMask->NewGraphics();
      DrawablePane* pictureMask = DrawableGetMaskPane(drawable);
      if (pictureMask)
        port->DrawPicture(ox, oy, w, h, pictureMask, sl, st, sw, sh, false);
      else
        port->PaintRect(QN::RectFromSize(ox, oy, w, h));
      DisposeGraphics(port);
      gRotate(fromMask, toMask, rotation, 1);
      Box box = RotatedBox(ox, oy, w, h, rotation);
      const Object2DObject* base = &p->rect.base;
      mPort->DrawPictureScaled((int32_t)(base->x - size / 2) + PaneLeft() + box.left,
                               (int32_t)(base->y - size / 2) + PaneTop() + box.top, box.width,
                               box.height, to, box.left, box.top, true);
    }
  }
  DrawableRelease(to);
  DrawableRelease(from);
}
