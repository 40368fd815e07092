/*
 * Turns an application's calls on a Graphics object into operations of its drawing port. Drawing
 * and text-measuring calls first build a Target, which finds the port, prepares an off-screen pane
 * and supplies the origin; property accessors that need the port fetch it through PortOf and skip
 * that preparation. Pictures take a longer path: omitted arguments are filled in, the source is
 * cut to the picture, and pixels are drawn before vector objects. The destructor disposes of
 * whatever port the object still holds, so a borrowed port has to be detached first.
 */
#include "graphics/pictures/RuntimeGraphics.h"

#include "graphics/port/DrawablePane.h"
#include "graphics/port/GraphicsState.h"
#include "graphics/pictures/Picture.h"
#include "graphics/shapes/ShapePlotter.h"
#include "objects/classes/DefinitionConverter.h"
#include "pane/Pane.h"
#include "support/report/FailureReport.h"

namespace {

GraphicsObject* AsGraphics(RuntimeObject* o) { return reinterpret_cast<GraphicsObject*>(o); }

// What every drawing call starts with: the port, and the pane's left and
// top to add to the call's coordinates. A port without a pane is reported
// (the call goes on, and the port draws nothing); an off-screen pane is
// told that it is about to change.
struct Target {
  Graphics* port = nullptr;
  int32_t dx = 0, dy = 0;

  // A null object is passed over without a report. A null port is reported like a missing pane but
  // leaves the Target false, while a port without a pane leaves it true with an origin of 0, 0.
  explicit Target(RuntimeObject* g) {
    if (!g) return;
    port = AsGraphics(g)->port;
    Pane* pane = port ? port->GetPane() : nullptr;
    if (!pane) {
      RuntimeReportFailure(kFailureDialog, kErrorFailedAssertion,
                           "Common/Graphics2D/RuntimeGraphics", __LINE__, "thePane", nullptr);
      return;
    }
    if (pane->IsDrawablePane()) static_cast<DrawablePane*>(pane)->PrepareForDrawing();
    dx = pane->Left();
    dy = pane->Top();
  }
  explicit operator bool() const { return port != nullptr; }
  // rect(x, y, w, h), shifted by the pane's origin; sides beyond the
  // rectangle's 16 bits stop at its limits rather than wrap around.
  QN::Rect Rect(int32_t x, int32_t y, int32_t w, int32_t h) const {
    QN::Rect r;
    // The sums are made in 64 bits so that they cannot overflow before Side limits them. With x
    // 32000, dx 500 and w 1000, left is 32500 and right stops at 32767 instead of wrapping from
    // 33500.
    r.left = Side((int64_t)x + dx);
    r.top = Side((int64_t)y + dy);
    r.right = Side((int64_t)x + dx + w);
    r.bottom = Side((int64_t)y + dy + h);
    return r;
  }
  static int16_t Side(int64_t v) { return (int16_t)(v < -32768 ? -32768 : v > 32767 ? 32767 : v); }
};

// Whether the point, shifted by the pane's origin, has 16-bit coordinates:
// a pixel beyond them is no pixel of any drawable (and must not wrap onto
// one).
bool PixelInRange(int64_t x, int64_t y) {
  return x == QN::PinCoordinate(x) && y == QN::PinCoordinate(y);
}

Graphics* PortOf(RuntimeObject* g) { return g ? AsGraphics(g)->port : nullptr; }

// The port operation on rect(x, y, w, h).
void OnRect(RuntimeObject* g, int32_t x, int32_t y, int32_t w, int32_t h,
            void (Graphics::*operation)(const QN::Rect&)) {
  // The caller picks the port's member function, so ovals, rectangles, clearing and focus rings
  // share one shift and one limit.
  Target t(g);
  if (t) (t.port->*operation)(t.Rect(x, y, w, h));
}

void OnRoundRect(RuntimeObject* g, int32_t x, int32_t y, int32_t w, int32_t h, int32_t cw,
                 int32_t ch, bool fill) {
  Target t(g);
  if (t) PlotRoundRect(t.port, t.Rect(x, y, w, h), cw, ch, fill);
}

void SetStyleBit(RuntimeObject* g, int32_t bit, bool on) {
  Graphics* port = PortOf(g);
  if (!port) return;
  // The current style is read back so that the other bits survive: style 3 with bit 2 switched off
  // becomes 1.
  int32_t style = port->TextStyle();
  port->SetTextStyle(on ? style | bit : style & ~bit);
}

int32_t StyleBit(RuntimeObject* g, int32_t bit) {
  Graphics* port = PortOf(g);
  return port && (port->TextStyle() & bit) ? 1 : 0;
}

// kind is 0 for stop, 1 for note and 2 for caution, as the three callers pass it.
void DrawIcon(RuntimeObject* g, int32_t kind, int32_t x, int32_t y) {
  Target t(g);
  if (t) t.port->DrawIcon(kind, x + t.dx, y + t.dy, 32, 32);
}

// The pixels of a picture, cut to the picture's own size: a source that
// starts before the picture or runs past it shrinks, and the destination
// shrinks and moves with it in proportion (integer arithmetic).
void CutToPicture(int32_t size, int32_t* x, int32_t* w1, int32_t* sx, int32_t* w2) {
  // Works on one axis; w2 must not be 0, which the caller checks. With size 100, x 10, w1 200, sx
  // -20 and w2 100, d is 20 * 200 / 100 = 40, so x becomes 50, w1 160, sx 0 and w2 80.
  if (*sx < 0) {
    int32_t d = (int32_t)((int64_t)(-*sx) * *w1 / *w2);
    *w1 -= d;
    *x += d;
    *w2 += *sx;
    *sx = 0;
  }
  // w1 is scaled first because it needs the old w2: size 100, sx 60, w2 80 and w1 160 give w1 80
  // and w2 40. A source wholly outside the picture leaves a width below 1, for the caller to
  // reject. The test on w2 also keeps the division from meeting 0.
  if (*w2 > 0 && *sx + *w2 > size) {
    *w1 = (int32_t)((int64_t)*w1 * (size - *sx) / *w2);
    *w2 = size - *sx;
  }
}

void DrawVectorPicture(const Target& t, PictureObject* picture, int32_t x, int32_t y, int32_t w1,
                       int32_t h1, int32_t sx, int32_t sy, int32_t w2, int32_t h2) {
  // The clip is narrowed for this picture only. There is no early return below, so the restore at
  // the end is reached on every path.
  GraphicsClipRecord saved;
  SaveGraphicsClip(&saved, t.port);
  // The destination size has to be settled first, since an omitted source size copies it.
  // Arguments of a picture with a drawable arrive here already filled in and cut.
  if (w1 == kGraphicsOmitted) w1 = picture->width;
  if (h1 == kGraphicsOmitted) h1 = picture->height;
  if (w2 == kGraphicsOmitted) w2 = w1;
  if (h2 == kGraphicsOmitted) h2 = h1;
  if (sx == kGraphicsOmitted) sx = 0;
  if (sy == kGraphicsOmitted) sy = 0;
  // An empty destination draws nothing, and the test also guards the divisions by w1 and h1.
  if (w1 >= 1 && h1 >= 1) {
    QN::Rect clip = t.Rect(x, y, w1, h1);
    GraphicsSetClipRect(t.port, &clip);
    if (picture->objects)
      PlotShapeAt(t.port, picture->objects, (double)w2 * x / w1 - sx, (double)h2 * y / h1 - sy);
  }
  RestoreGraphicsClip(&saved);
}

}  // namespace

// Multiplying by 257 repeats the byte in both halves, 0x80 becoming 0x8080, so
// GraphicsRGBFromColor gets exactly the same byte back. Bits above the low 24 are ignored.
RGBColor GraphicsColorFromRGB(int32_t rgb) {
  return RGBColor{(uint16_t)((rgb >> 16 & 0xFF) * 257), (uint16_t)((rgb >> 8 & 0xFF) * 257),
                  (uint16_t)((rgb & 0xFF) * 257)};
}

// The low byte of each component is dropped, so a port colour that did not come from
// GraphicsColorFromRGB may lose precision: 0x12FF reads as 0x12.
int32_t GraphicsRGBFromColor(const RGBColor& c) {
  return (c.red >> 8) << 16 | (c.green >> 8) << 8 | c.blue >> 8;
}

// The caller gives the port up whatever the result: when null comes back the port is already gone
// and must not be used or disposed of again.
RuntimeObject* GraphicsObjectNew(Graphics* port) {
  RuntimeObject* o = DefinitionNewInstance(GraphicsClassDefinition());
  if (!o) {
    DisposeGraphics(port);
    return nullptr;
  }
  AsGraphics(o)->port = port;
  return o;
}

// Nothing in the object marks the port as borrowed. If it is not detached in time, the destructor
// disposes of it as if it were owned.
RuntimeObject* GraphicsObjectOnBorrowedPort(Graphics* port) {
  RuntimeObject* o = DefinitionNewInstance(GraphicsClassDefinition());
  if (o) AsGraphics(o)->port = port;
  return o;
}

// Application code may still hold the object after this. Its size and colour getters then answer
// 0, and drawing calls report the missing pane and draw nothing.
void GraphicsObjectDetachPort(RuntimeObject* g) {
  if (g) AsGraphics(g)->port = nullptr;
}

RuntimeObject* GraphicsObjectForPrintJob(Graphics* port, int32_t copies, int32_t firstPage,
                                         int32_t lastPage) {
  RuntimeObject* o = DefinitionNewInstance(GraphicsClassDefinition());
  if (!o) return nullptr;  // the port stays the caller's
  AsGraphics(o)->port = port;
  AsGraphics(o)->copies = copies;
  AsGraphics(o)->firstPage = firstPage;
  AsGraphics(o)->lastPage = lastPage;
  return o;
}

Graphics* GraphicsObjectPort(RuntimeObject* g) { return PortOf(g); }

Pane* GraphicsObjectPane(RuntimeObject* g) {
  Graphics* port = PortOf(g);
  return port ? port->GetPane() : nullptr;
}

extern "C" {

// The field is cleared before the port is disposed of, so the object never points at a port that
// is going away. A detached object has nothing to dispose of.
void RuntimeGraphicsDestructor(RuntimeObject* g) {
  Graphics* port = AsGraphics(g)->port;
  AsGraphics(g)->port = nullptr;
  if (port) DisposeGraphics(port);
}

// The unnamed second parameter of the property accessors is unused; it only completes their common
// signature.
int32_t graphicsForeColorGetter(RuntimeObject* g, int32_t) {
  Graphics* port = PortOf(g);
  return port ? GraphicsRGBFromColor(port->ForeColor()) : 0;
}

void graphicsForeColorSetter(RuntimeObject* g, int32_t, int32_t colour) {
  if (Graphics* port = PortOf(g)) port->SetForeColor(GraphicsColorFromRGB(colour));
}

int32_t graphicsWidthGetter(RuntimeObject* g, int32_t) {
  Pane* pane = GraphicsObjectPane(g);
  return pane ? pane->Width() : 0;
}

int32_t graphicsHeightGetter(RuntimeObject* g, int32_t) {
  Pane* pane = GraphicsObjectPane(g);
  return pane ? pane->Height() : 0;
}

stringStorage* graphicsTextFontGetter(RuntimeObject* g, int32_t) {
  Graphics* port = PortOf(g);
  return port ? port->TextFont().ExtractStringStorage() : nullptr;
}

void graphicsTextFontSetter(RuntimeObject* g, int32_t, stringStorage* name) {
  if (Graphics* port = PortOf(g)) port->SetTextFont(string(name));
}

int32_t graphicsTextSizeGetter(RuntimeObject* g, int32_t) {
  Graphics* port = PortOf(g);
  return port ? port->TextSize() : 0;
}

void graphicsTextSizeSetter(RuntimeObject* g, int32_t, int32_t size) {
  if (Graphics* port = PortOf(g)) port->SetTextSize(size);
}

// These three read the object itself and not the port, so their values outlast a detached port.
int32_t graphicsCopiesGetter(RuntimeObject* g, int32_t) { return AsGraphics(g)->copies; }
int32_t graphicsFirstPageGetter(RuntimeObject* g, int32_t) { return AsGraphics(g)->firstPage; }
int32_t graphicsLastPageGetter(RuntimeObject* g, int32_t) { return AsGraphics(g)->lastPage; }

// Style bits are 1 for bold, 2 for italic and 4 for underline. The setters look at the low byte of
// the flag only, so 0x100 counts as off.
int32_t graphicsBoldGetter(RuntimeObject* g, int32_t) { return StyleBit(g, 1); }
void graphicsBoldSetter(RuntimeObject* g, int32_t, int32_t on) { SetStyleBit(g, 1, on & 0xFF); }
int32_t graphicsItalicGetter(RuntimeObject* g, int32_t) { return StyleBit(g, 2); }
void graphicsItalicSetter(RuntimeObject* g, int32_t, int32_t on) { SetStyleBit(g, 2, on & 0xFF); }
int32_t graphicsUnderlineGetter(RuntimeObject* g, int32_t) { return StyleBit(g, 4); }
void graphicsUnderlineSetter(RuntimeObject* g, int32_t, int32_t on) {
  SetStyleBit(g, 4, on & 0xFF);
}

int32_t graphicsPenWidthGetter(RuntimeObject* g, int32_t) {
  Graphics* port = PortOf(g);
  return port ? port->PenWidth() : 0;
}

void graphicsPenWidthSetter(RuntimeObject* g, int32_t, int32_t width) {
  // The port sets both pen dimensions together, so the one that is not changing is read back and
  // passed along.
  if (Graphics* port = PortOf(g)) port->SetPenSize(width, port->PenHeight());
}

int32_t graphicsPenHeightGetter(RuntimeObject* g, int32_t) {
  Graphics* port = PortOf(g);
  return port ? port->PenHeight() : 0;
}

void graphicsPenHeightSetter(RuntimeObject* g, int32_t, int32_t height) {
  if (Graphics* port = PortOf(g)) port->SetPenSize(port->PenWidth(), height);
}

// The property has no effect: it reads 0 whatever was set.
int32_t graphicsUseOldRendererGetter(RuntimeObject*, int32_t) { return 0; }
void graphicsUseOldRendererSetter(RuntimeObject*, int32_t, int32_t) {}

void RuntimeGraphicsClearRect(RuntimeObject* g, int32_t x, int32_t y, int32_t w, int32_t h) {
  OnRect(g, x, y, w, h, &Graphics::ClearRect);
}

void RuntimeGraphicsDrawLine(RuntimeObject* g, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  Target t(g);
  if (!t) return;
  // MoveTo sets the point from which LineTo draws, so both ends need the same shift and the order
  // matters.
  t.port->MoveTo(x1 + t.dx, y1 + t.dy);
  t.port->LineTo(x2 + t.dx, y2 + t.dy);
}

void RuntimeGraphicsDrawOval(RuntimeObject* g, int32_t x, int32_t y, int32_t w, int32_t h) {
  OnRect(g, x, y, w, h, &Graphics::DrawOval);
}

void RuntimeGraphicsDrawRect(RuntimeObject* g, int32_t x, int32_t y, int32_t w, int32_t h) {
  OnRect(g, x, y, w, h, &Graphics::DrawRect);
}

void RuntimeGraphicsDrawRoundRect(RuntimeObject* g, int32_t x, int32_t y, int32_t w, int32_t h,
                                  int32_t cornerWidth, int32_t cornerHeight) {
  OnRoundRect(g, x, y, w, h, cornerWidth, cornerHeight, false);
}

void RuntimeGraphicsFillOval(RuntimeObject* g, int32_t x, int32_t y, int32_t w, int32_t h) {
  OnRect(g, x, y, w, h, &Graphics::FillOval);
}

void RuntimeGraphicsFillRect(RuntimeObject* g, int32_t x, int32_t y, int32_t w, int32_t h) {
  OnRect(g, x, y, w, h, &Graphics::FillRect);
}

void RuntimeGraphicsFillRoundRect(RuntimeObject* g, int32_t x, int32_t y, int32_t w, int32_t h,
                                  int32_t cornerWidth, int32_t cornerHeight) {
  OnRoundRect(g, x, y, w, h, cornerWidth, cornerHeight, true);
}

void RuntimeGraphicsDrawPicture(RuntimeObject* g, RuntimeObject* image, int32_t x, int32_t y,
                                int32_t w1, int32_t h1, int32_t sx, int32_t sy, int32_t w2,
                                int32_t h2) {
  if (!image) return;
  Target t(g);
  if (!t) return;
  PictureObject* picture = reinterpret_cast<PictureObject*>(image);
  // A picture may have pixels, vector objects or both; the pixels go first so that the objects lie
  // on top.
  if (Drawable* drawable = picture->drawable) {
    int32_t pw = 0, ph = 0;
    drawable->GetSize(&pw, &ph);
    // An omitted source size follows the destination, not the picture. For a picture 64 wide,
    // passing only w1 128 makes w2 128 too, and CutToPicture then brings both back to 64: the
    // picture is drawn unscaled. Stretching it needs w2 given as 64.
    if (w1 == kGraphicsOmitted) w1 = pw;
    if (h1 == kGraphicsOmitted) h1 = ph;
    if (w2 == kGraphicsOmitted) w2 = w1;
    if (h2 == kGraphicsOmitted) h2 = h1;
    if (sx == kGraphicsOmitted) sx = 0;
    if (sy == kGraphicsOmitted) sy = 0;
    // Keeps zero and negative sizes away from the divisions in CutToPicture. Returning here skips
    // the vector objects as well.
    if (w1 < 1 || w2 < 1 || h1 < 1 || h2 < 1) return;
    CutToPicture(pw, &x, &w1, &sx, &w2);
    CutToPicture(ph, &y, &h1, &sy, &h2);
    // Tested again because the cut can leave nothing, as when the source lies entirely beside the
    // picture.
    if (w1 < 1 || w2 < 1 || h1 < 1 || h2 < 1) return;
    bool masked = picture->transparent != 0 || DrawableGetMaskPane(drawable) != nullptr;
    t.port->DrawPicture(x + t.dx, y + t.dy, w1, h1, drawable, sx, sy, w2, h2, masked);
  }
  // Without a drawable the arguments are still as the caller gave them, and DrawVectorPicture
  // fills in the omitted ones.
  if (picture->objects) DrawVectorPicture(t, picture, x, y, w1, h1, sx, sy, w2, h2);
}

void RuntimeGraphicsDrawStringCondensed(RuntimeObject* g, stringStorage* record, int32_t x,
                                        int32_t y, int32_t width, int32_t condense) {
  string text(record);
  if (text.IsEmpty()) return;
  Target t(g);
  if (!t) return;
  // Only the low byte of condense counts. Condensing needs a width of at least 1; otherwise width
  // 0 draws a plain unwrapped string and other widths go to the wrapping call.
  if (!(condense & 0xFF) || width < 1) {
    if (width == 0) {
      t.port->DrawString(text, x + t.dx, y + t.dy);
      return;
    }
    // The rectangle's top is the first line's top, so that y stays its
    // baseline.
    QN::Rect r;
    r.left = Target::Side((int64_t)x + t.dx);
    // With y 100, a text ascent of 12 and no pane offset, the top is 88. The bottom is the largest
    // 16-bit coordinate, so the rectangle sets no practical limit on the number of lines.
    r.top = Target::Side((int64_t)y + t.dy - t.port->TextAscent());
    r.right = Target::Side((int64_t)x + t.dx + width);
    r.bottom = 32767;
    t.port->DrawStringWrapped(text, r, 0);
    return;
  }
  t.port->DrawStringCondensed(text, x + t.dx, y + t.dy, width, string("..."));
}

void RuntimeGraphicsDrawString(RuntimeObject* g, stringStorage* text, int32_t x, int32_t y,
                               int32_t width) {
  // Passing 0 for condense means that a nonzero width wraps the text instead of shortening it.
  RuntimeGraphicsDrawStringCondensed(g, text, x, y, width, 0);
}

void RuntimeGraphicsDrawObjectXY(RuntimeObject* g, RuntimeObject* shape, int32_t dx,
                                 int32_t dy) {
  if (!shape) return;
  Target t(g);
  // dx and dy are the caller's own offsets; the Target's members of the same name are not added.
  if (t) PlotShapeAt(t.port, shape, dx, dy);
}

void RuntimeGraphicsDrawObject(RuntimeObject* g, RuntimeObject* shape) {
  if (!shape) return;
  Target t(g);
  if (t) PlotShape(t.port, shape, 128);
}

// Empty text answers 0 before a Target is built. For other text, measuring has the same side
// effects as drawing: a missing pane is reported, and an off-screen pane is told that it is about
// to change.
int32_t RuntimeGraphicsStringWidth(RuntimeObject* g, stringStorage* record) {
  string text(record);
  if (text.IsEmpty()) return 0;
  Target t(g);
  return t ? t.port->StringWidth(text) : 0;
}

int32_t RuntimeGraphicsStringHeight(RuntimeObject* g, stringStorage* record, int32_t width) {
  string text(record);
  if (text.IsEmpty()) return 0;
  Target t(g);
  return t ? t.port->StringHeight(text, width) : 0;
}

int32_t RuntimeGraphicsStringDirection(RuntimeObject* g, stringStorage* record) {
  Target t(g);
  return t ? t.port->StringDirection(string(record)) : 0;
}

int32_t RuntimeGraphicsTextHeight(RuntimeObject* g) {
  Target t(g);
  return t ? t.port->TextHeight() : 0;
}

int32_t RuntimeGraphicsTextAscent(RuntimeObject* g) {
  Target t(g);
  return t ? t.port->TextAscent() : 0;
}

// Erasing the pane is all that is done here for a new page; the object's page range is not
// consulted.
void RuntimeGraphicsNextPage(RuntimeObject* g) {
  Target t(g);
  if (Pane* pane = t ? t.port->GetPane() : nullptr) pane->Erase();
}

void graphicsDrawStopIcon(RuntimeObject* g, int32_t x, int32_t y) { DrawIcon(g, 0, x, y); }
void graphicsDrawNoteIcon(RuntimeObject* g, int32_t x, int32_t y) { DrawIcon(g, 1, x, y); }
void graphicsDrawCautionIcon(RuntimeObject* g, int32_t x, int32_t y) { DrawIcon(g, 2, x, y); }

int32_t graphicsPixelGetter(RuntimeObject* g, int32_t x, int32_t y) {
  // Reading draws nothing: no pane check, and the pane's cached pixels stay.
  Graphics* port = PortOf(g);
  Pane* pane = port ? port->GetPane() : nullptr;
  if (!pane) return 0;
  // The sums are 64-bit so that a large x or y cannot wrap before the range test. A pixel out of
  // range answers 0, the same value as black.
  int64_t px = (int64_t)x + pane->Left(), py = (int64_t)y + pane->Top();
  if (!PixelInRange(px, py)) return 0;
  RGBColor colour;
  port->GetPixel((int32_t)px, (int32_t)py, &colour);
  return GraphicsRGBFromColor(colour);
}

void graphicsPixelSetter(RuntimeObject* g, int32_t x, int32_t y, int32_t colour) {
  // Unlike the getter this needs a Target, since an off-screen pane has to be prepared before its
  // pixel changes.
  Target t(g);
  int64_t px = (int64_t)x + t.dx, py = (int64_t)y + t.dy;
  if (t && PixelInRange(px, py))
    t.port->SetPixel((int32_t)px, (int32_t)py, GraphicsColorFromRGB(colour));
}

// The points go to the port as they are, and false asks for the outline where graphicsFillPolygon
// asks for a filled shape. A null array draws nothing, though the pane has been prepared by then.
void graphicsDrawPolygon(RuntimeObject* g, RuntimeArray* points) {
  Target t(g);
  if (t && points) t.port->DrawPolygon(points, false);
}

void graphicsFillPolygon(RuntimeObject* g, RuntimeArray* points) {
  Target t(g);
  if (t && points) t.port->DrawPolygon(points, true);
}

void RuntimeGraphicsDrawFocusRing(RuntimeObject* g, int32_t x, int32_t y, int32_t w, int32_t h) {
  OnRect(g, x, y, w, h, &Graphics::DrawFocusRing);
}

}  // extern "C"
