/* Progress bars (progress_bars.actions):
 *
 *   P  at 20,20, 200 x 20, Maximum 100 and Value 50 before it is made:
 *      half full; a Value above Maximum shows it full, a negative one
 *      empty. Drawn into a picture its filled part ends inside the trough,
 *      also for a Value above Maximum, and values near 2^31 fill it as
 *      much as they should. Its MouseDown reports the point relative to
 *      the bar
 *   Q  at 20,60, 200 x 20, Maximum 0: it pulses, only while shown; with
 *      Maximum 100 and Value 25 it shows a quarter
 *
 * A GLib timeout of 100 ms watches Q's pixels on the screen (where the
 * pulsing block is): they must change while Q is shown; after six ticks
 * hidden, Q shown again must look as it did when it was hidden (no pulse
 * moved the block meanwhile), and then change again. */
#include "QNControls.h"
#include "QNGtk.h"

#define PIXBUF "libgdk_pixbuf-2.0.so.0"
QN_QUOTED_LIBRARY_FUNCTION(GTK, double, gtk_progress_bar_get_fraction, (void*));
QN_QUOTED_LIBRARY_FUNCTION(GTK, void*, gtk_widget_get_toplevel, (void*));
QN_QUOTED_LIBRARY_FUNCTION(GTK, int, gtk_widget_translate_coordinates,
                           (void*, void*, int, int, int*, int*));
QN_QUOTED_LIBRARY_FUNCTION(GDK, void, gdk_window_process_updates, (void*, int));
QN_QUOTED_LIBRARY_FUNCTION(GDK, void*, gdk_pixbuf_get_from_drawable,
                           (void*, void*, void*, int, int, int, int, int, int));
QN_QUOTED_LIBRARY_FUNCTION(PIXBUF, unsigned char*, gdk_pixbuf_get_pixels, (void*));
QN_QUOTED_LIBRARY_FUNCTION(PIXBUF, int, gdk_pixbuf_get_rowstride, (void*));
QN_QUOTED_LIBRARY_FUNCTION(PIXBUF, int, gdk_pixbuf_get_n_channels, (void*));
QN_QUOTED_LIBRARY_FUNCTION(GOBJECT, void, g_object_unref, (void*));

void formDrawInto(void* window, void* g, int32_t x, int32_t y, int32_t asActive);
void* newPicture(int32_t width, int32_t height, int32_t depth);
void* pictureGraphicsGetter(void* picture, int32_t parameter);
void* pictureRGBSurfaceGetter(void* picture, int32_t parameter);
int32_t rgbSurfaceGetPixel(void* s, int32_t x, int32_t y);
void graphicsForeColorSetter(void* g, int32_t parameter, int32_t colour);
void RuntimeGraphicsFillRect(void* g, int32_t x, int32_t y, int32_t w, int32_t h);

static RuntimeClass* gPClass;
static void *gWindow, *gP, *gQ;
static int gPhase, gTicks;
static unsigned gSeen;

static void* Handle(void* control) { return (void*)QNGetIntProperty(control, "Handle"); }

/* What Q shows on the screen, as a hash of its pixels in its toplevel
 * window, once GTK has drawn what is pending (0 when they cannot be read). */
static unsigned Looks(void) {
  void* widget = Handle(gQ);
  void* top = lib_gtk_widget_get_toplevel(widget);
  void* window = lib_gtk_widget_get_window(top);
  QNAllocation area;
  lib_gtk_widget_get_allocation(widget, &area);
  if (!lib_gtk_widget_translate_coordinates(widget, top, 0, 0, &area.x, &area.y)) return 0;
  lib_gdk_window_process_updates(window, 1);
  void* pixbuf = lib_gdk_pixbuf_get_from_drawable(0, window, 0, area.x, area.y, 0, 0, area.width,
                                                  area.height);
  if (!pixbuf) return 0;
  const unsigned char* pixels = lib_gdk_pixbuf_get_pixels(pixbuf);
  int stride = lib_gdk_pixbuf_get_rowstride(pixbuf);
  int rowBytes = area.width * lib_gdk_pixbuf_get_n_channels(pixbuf);
  unsigned hash = 2166136261u;
  for (int y = 0; y < area.height; ++y)
    for (int x = 0; x < rowBytes; ++x) hash = (hash ^ pixels[y * stride + x]) * 16777619u;
  lib_g_object_unref(pixbuf);
  return hash;
}

static void Fraction(const char* what) {
  lib_printf("%s: fraction %.2f\n", what, lib_gtk_progress_bar_get_fraction(Handle(gP)));
  lib_fflush(0);
}

/* The window drawn into a white picture at 0,0; P's trough spans x 20 to
 * 219 on row 30. Its pixels three quarters along (172) and in the trough's
 * last column (219), and what the empty bar (Value -5) showed there. */
static int32_t gEmptyAlong, gEmptyEnd;

static void Picture(const char* what) {
  void* p = newPicture(240, 100, 32);
  void* g = pictureGraphicsGetter(p, 0);
  void* s = pictureRGBSurfaceGetter(p, 0);
  graphicsForeColorSetter(g, 0, 0xFFFFFF);
  RuntimeGraphicsFillRect(g, 0, 0, 240, 100);
  formDrawInto(gWindow, g, 0, 0, 0);
  int32_t along = rgbSurfaceGetPixel(s, 172, 30), end = rgbSurfaceGetPixel(s, 219, 30);
  if (!what) {
    gEmptyAlong = along, gEmptyEnd = end;
  } else {
    lib_printf("%s in a picture: filled three quarters along %d, trough's end as when empty %d\n",
               what, along != gEmptyAlong, end == gEmptyEnd);
    lib_fflush(0);
  }
  RuntimeUnlockObject(s);
  RuntimeUnlockObject(g);
  RuntimeUnlockObject(p);
}

static int Tick(void* data);

static int PMouseDown(void* self, int32_t x, int32_t y) {
  lib_printf("P MouseDown %d,%d\n", x, y);
  lib_fflush(0);
  if (gPhase == 0) {
    QNSetIntProperty(self, "Value", 150);
    Fraction("P with Value 150");
    QNSetIntProperty(self, "Value", -5);
    Fraction("P with Value -5");
    Picture(0);
    QNSetIntProperty(self, "Maximum", 2100000000);
    QNSetIntProperty(self, "Value", 2000000000);
    Picture("P with Value 2000000000 of 2100000000");
    QNSetIntProperty(self, "Maximum", 100);
    QNSetIntProperty(self, "Value", 150);
    Picture("P with Value 150 of 100");
    gSeen = Looks();
    gPhase = 1;
    lib_g_timeout_add(100, Tick, 0);
  }
  return 0;
}

static void* Bar(void* window, RuntimeClass* c, const QNString* name, int32_t top,
                 int32_t value, int32_t maximum) {
  QNProperties p;
  QNPropertiesBegin(&p, QNNewObjectOf(c));
  QNPropertyBounds(&p, 20, top, 200, 20);
  QNPropertyInt(&p, "Maximum", maximum);
  QNPropertyInt(&p, "Value", value);
  return QNPropertiesAddTo(&p, window, name);
}

/* Phase 1: Q shown, until it looks different; 2: hidden, six ticks, then
 * shown again looking as it did; 3: until it looks different again; then
 * the window closes. */
static int Tick(void* data) {
  switch (gPhase) {
    case 1:
      if (Looks() == gSeen) return 1;
      lib_printf("Q pulses while shown\n");
      gSeen = Looks();
      QNSetIntProperty(gQ, "Visible", 0);
      gPhase = 2, gTicks = 0;
      break;
    case 2:
      if (++gTicks < 6) return 1;
      QNSetIntProperty(gQ, "Visible", 1);
      lib_printf(Looks() == gSeen ? "Q still while hidden\n" : "Q pulsed while hidden\n");
      gSeen = Looks();
      gPhase = 3;
      break;
    case 3:
      if (Looks() == gSeen) return 1;
      lib_printf("Q pulses again once shown\n");
      QNSetIntProperty(gQ, "Maximum", 100);
      QNSetIntProperty(gQ, "Value", 25);
      lib_printf("Q with Maximum 100, Value 25: fraction %.2f\n",
                 lib_gtk_progress_bar_get_fraction(Handle(gQ)));
      lib_fflush(0);
      RuntimeCloseWindow(gWindow);
      return 0;
  }
  lib_fflush(0);
  return 1;
}

static void CreateControls(void* self) {
  gP = Bar(self, gPClass, QN_STRING("P"), 20, 50, 100);
  gQ = Bar(self, RuntimeLookupClass(QN_STRING("ProgressBar")), QN_STRING("Q"), 60, 0, 0);
}

static void Layout(void* self) {
  QNPlaceWindow(self, QN_STRING("Progress Bars"), 100, 100, 240, 100);
  QNSetIntProperty(self, "Visible", 1);
}

static void Open(void* self) {
  Fraction("P with Maximum 100, Value 50");
  QNSay("ready");
}

void AppMain(void) {
  QNStartApp();
  gPClass = QNSubclass(RuntimeLookupClass(QN_STRING("ProgressBar")), QN_STRING("PBar"));
  QNSetEventHandler(gPClass, "MouseDown", (void*)PMouseDown);
  RuntimeClass* c =
      QNWindowClass(QN_STRING("BarWindow"), (void*)Layout, (void*)CreateControls, (void*)Open);
  QNOpenWindow(c, &gWindow);
  RuntimeRun();
  RuntimeUnlockObject(gP);
  RuntimeUnlockObject(gQ);
  RuntimeUnlockObject(gWindow);
  lib_printf("ended\n");
  RuntimeExit();
}
