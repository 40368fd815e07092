// The routines the controls share: property rows, bounds, mouse events, the
// shared behaviour slots, and the canvas.
#include <gtk/gtk.h>

#include "ControlKit.h"

// Carries the plumbing between the controls and the runtime: it builds their records and property
// rows, turns window positions into control positions for mouse handlers, and wraps drawing in
// ControlCanvas. A canvas is made for one drawing pass: its constructor finds the drawable and
// copies the port's graphics context, and the shapes, text and colours then go through that copy.
// If any step of this fails the copy stays empty and the drawing calls do nothing. Pictures are
// the exception, drawn through the port itself, which is changed and restored around the call.
static_assert((int)StyleState::kNormal == GTK_STATE_NORMAL, "GTK's state numbers");
static_assert((int)StyleState::kActive == GTK_STATE_ACTIVE, "GTK's state numbers");
static_assert((int)StyleState::kPrelight == GTK_STATE_PRELIGHT, "GTK's state numbers");
static_assert((int)StyleState::kInsensitive == GTK_STATE_INSENSITIVE, "GTK's state numbers");

QUILcontrol ControlRecord(const char* name, int32_t dataSize, uint32_t flags, int32_t toolbarPicture,
                          int32_t downPicture, int32_t width, int32_t height,
                          QUILproperty* properties, int32_t propertyCount,
                          QUILmethodDefinition* methods, int32_t methodCount, QUILevent* events,
                          int32_t eventCount, QUILcontrolBehaviour* behaviour,
                          const char* interfaceName, const char** bindings,
                          int32_t bindingCount) {
  // The values are matched to the struct's fields by position, so their order must follow
  // QUILcontrol's. The tables are stored as pointers and must live as long as the record.
  return QUILcontrol{kControlRecordVersion,
                     name,
                     dataSize,
                     flags,
                     toolbarPicture,
                     downPicture,
                     width,
                     height,
                     properties,
                     propertyCount,
                     methods,
                     methodCount,
                     events,
                     eventCount,
                     behaviour,
                     0,  // data offset: the runtime's
                     nullptr,
                     0,
                     interfaceName,
                     bindings,
                     bindingCount,
                     nullptr,
                     0};
}

QUILproperty PropertyRow(const char* group, const char* name, const char* type, uint32_t flags,
                         void* getter, void* setter, int32_t offset, const char* const* labels,
                         int32_t labelCount) {
  return QUILproperty{group, name,  type,  flags, getter, setter, offset,
                      {0, (uint32_t)labelCount, (uint32_t)(uintptr_t)labels}};
}

QN::Rect ControlBounds(void* instance) {
  QN::Rect bounds = {0, 0, 0, 0};
  QUILGetControlBounds(instance, &bounds);
  return bounds;
}

bool FireMouseDown(void* instance, QUILevent* events, int32_t x, int32_t y) {
  typedef unsigned char (*Handler)(void*, int32_t, int32_t);
  // The row is found by index, so the caller's event table must begin with the three mouse rows in
  // the order of MouseEventRow.
  Handler handler = reinterpret_cast<Handler>(QUILGetEventInstance(instance, &events[kMouseDownRow]));
  if (!handler) return false;
  QN::Rect bounds = ControlBounds(instance);
  return handler(instance, x - bounds.left, y - bounds.top) != 0;
}

namespace {

void FireMouseEvent(void* instance, QUILevent* event, int32_t x, int32_t y) {
  typedef void (*Handler)(void*, int32_t, int32_t);
  Handler handler = reinterpret_cast<Handler>(QUILGetEventInstance(instance, event));
  if (!handler) return;
  QN::Rect bounds = ControlBounds(instance);
  // With bounds at left 40, a window x of 45 reaches the handler as 5. A drag may leave the
  // control, so 35 arrives as -5.
  handler(instance, x - bounds.left, y - bounds.top);
}

}  // namespace

void FireMouseDrag(void* instance, QUILevent* events, int32_t x, int32_t y) {
  FireMouseEvent(instance, &events[kMouseDragRow], x, y);
}

void FireMouseUp(void* instance, QUILevent* events, int32_t x, int32_t y) {
  FireMouseEvent(instance, &events[kMouseUpRow], x, y);
}

void FireEvent(void* instance, QUILevent* event) {
  // The cast fixes the signature: an event that takes arguments must not be fired through here.
  typedef void (*Handler)(void*);
  Handler handler = reinterpret_cast<Handler>(QUILGetEventInstance(instance, event));
  if (handler) handler(instance);
}

extern "C" {

// Drops what it looks up and frees nothing itself, so a control that holds resources must release
// them elsewhere.
void commonClose(void* instance) { (void)QUILGetControlData(instance, &gPlacardControl); }

void CommonControlStateChanged(void*, int32_t) {}

void commonCreateControl(void*) {}

void commonRedraw(void* instance) { (void)ControlBounds(instance); }

void commonDrawOffscreen(void* instance) { (void)ControlBounds(instance); }

void commonSetEnabled(void*, int32_t) {}

}  // extern "C"

ControlCanvas::ControlCanvas(void* instance, QUILobjectStruct* graphics)
    : mInstance(instance), mGraphics(graphics), mOwnsGraphics(graphics == nullptr) {
  // Only a Graphics object fetched here is unlocked by the destructor; one passed in stays the
  // caller's.
  if (mOwnsGraphics) mGraphics = QUILGetControlGraphics(instance);
  if (!mGraphics) return;
  mDrawable = QUILGraphicsGdkDrawable(mGraphics);
  GdkGC* port = QUILGraphicsDC(mGraphics);
  if (!mDrawable || !port) return;
  // The new context belongs to this drawable and then takes over the port's values. Later colour
  // changes touch only the copy.
  mGC = GObjectRef<GdkGC>::Adopt(gdk_gc_new(mDrawable));
  if (mGC) gdk_gc_copy(mGC.Get(), port);
}

ControlCanvas::~ControlCanvas() {
  if (mOwnsGraphics) QUILUnlockObject(mGraphics);
}

void ControlCanvas::MapWindowPoint(int32_t* x, int32_t* y) const {
  int32_t originX = 0, originY = 0;
  // With an origin of 30, a window x of 45 becomes 15. Without a Graphics object the point is left
  // as it was.
  if (mGraphics) QUILGetGraphicsOrigin(mGraphics, &originX, &originY);
  *x -= originX;
  *y -= originY;
}

void ControlCanvas::SetColour(const ControlColour& colour) {
  if (!mGC) return;
  // The leading 0 is the pixel value, which GDK ignores here: it finds the pixel from the red,
  // green and blue parts.
  GdkColor c = {0, colour.red, colour.green, colour.blue};
  gdk_gc_set_rgb_fg_color(mGC.Get(), &c);
}

namespace {

GtkStyle* StyleOf(void* instance) {
  GtkWidget* widget = QUILGetControlHandle(instance);
  GtkStyle* style = widget ? gtk_widget_get_style(widget) : nullptr;
  return style ? style : gtk_widget_get_default_style();
}

}  // namespace

void ControlCanvas::SetStyleBackground(StyleState state) {
  if (!mGC) return;
  // The style's background goes into the context's foreground, because that is the colour GDK
  // fills with. The state is used directly as the array index, which is why the numbers are
  // asserted above.
  gdk_gc_set_rgb_fg_color(mGC.Get(), &StyleOf(mInstance)->bg[(int)state]);
}

void ControlCanvas::SetStyleForeground(StyleState state) {
  if (!mGC) return;
  gdk_gc_set_rgb_fg_color(mGC.Get(), &StyleOf(mInstance)->fg[(int)state]);
}

// GDK takes a negative size for the whole drawable: a control smaller than
// its frame must not paint its window.
void ControlCanvas::FillRect(int32_t x, int32_t y, int32_t width, int32_t height) {
  if (mGC && width > 0 && height > 0)
    gdk_draw_rectangle(mDrawable, mGC.Get(), TRUE, x, y, width, height);
}

void ControlCanvas::FrameRect(int32_t x, int32_t y, int32_t width, int32_t height) {
  // Zero is let through, unlike in FillRect: an outline covers one pixel more than its size each
  // way, so a width of 0 is still a line one pixel wide.
  if (mGC && width >= 0 && height >= 0)
    gdk_draw_rectangle(mDrawable, mGC.Get(), FALSE, x, y, width, height);
}

void ControlCanvas::Line(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  if (mGC) gdk_draw_line(mDrawable, mGC.Get(), x1, y1, x2, y2);
}

void ControlCanvas::Point(int32_t x, int32_t y) {
  if (mGC) gdk_draw_point(mDrawable, mGC.Get(), x, y);
}

void ControlCanvas::DrawLayout(int32_t x, int32_t y, PangoLayout* layout) {
  if (mGC && layout) gdk_draw_layout(mDrawable, mGC.Get(), x, y, layout);
}

namespace {

void DrawTriangle(GdkDrawable* drawable, GdkGC* gc, const int32_t (&points)[6], gboolean filled) {
  GdkPoint corners[3];
  // The six numbers are x, y pairs: {0, 0, 8, 0, 4, 4} gives the corners (0, 0), (8, 0) and (4,
  // 4). GDK closes the polygon itself.
  for (int i = 0; i < 3; i++) corners[i] = {points[2 * i], points[2 * i + 1]};
  gdk_draw_polygon(drawable, gc, filled, corners, 3);
}

}  // namespace

void ControlCanvas::FillTriangle(const int32_t (&points)[6]) {
  if (mGC) DrawTriangle(mDrawable, mGC.Get(), points, TRUE);
}

void ControlCanvas::FrameTriangle(const int32_t (&points)[6]) {
  if (mGC) DrawTriangle(mDrawable, mGC.Get(), points, FALSE);
}

// The port's own graphics context draws the picture: it is cut there for
// the call, then given back its values, clip included. The picture is
// placed where the window point lies on the Graphics object, like the
// rest of the control.
void ControlCanvas::DrawPicture(QUILobjectStruct* picture, const QN::Rect& at, int32_t x,
                                int32_t y, int32_t width, int32_t height) {
  GdkGC* port = mGC ? QUILGraphicsDC(mGraphics) : nullptr;
  if (!port || !picture || width <= 0 || height <= 0) return;
  auto saved = GObjectRef<GdkGC>::Adopt(gdk_gc_new(mDrawable));
  // Without a saved copy the port could not be restored, so the picture is left out.
  if (!saved) return;
  gdk_gc_copy(saved.Get(), port);
  GdkRectangle within = {x, y, width, height};
  // This rectangle is in the drawable's coordinates, while the picture's place comes in window
  // coordinates and is mapped below.
  gdk_gc_set_clip_rectangle(port, &within);
  // The runtime places the rectangle as given, whatever the origin.
  int32_t left = at.left, top = at.top;
  MapWindowPoint(&left, &top);
  QN::Rect placed = at;
  // Moves the rectangle without resizing it: with left at 40 and an origin of 30, the mapped left
  // is 10 and the offset -30.
  QN::OffsetRect(&placed, left - at.left, top - at.top);
  QUILDrawPicturePrimitive(mGraphics, picture, &placed, 0);
  // There must be no return between the clipping and this line, or the port would keep the clip
  // for whatever is drawn next.
  gdk_gc_copy(port, saved.Get());
}
