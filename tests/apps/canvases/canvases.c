/* Canvases, shapes and an embedded window under the real pointer
 * (canvases.actions). The window "Canvases" holds, made as compiled code
 * makes them, in this order:
 *
 *   Paper   a canvas at 10,10, 200 x 150, whose Paint fills it red; its
 *           MouseDown claims the press, MouseDrag prints each new point,
 *           MouseUp prints the point, scrolls the canvas 5 pixels right
 *           (Scroll(5, 0)) and prints Chip's Left; it takes the focus
 *           (AcceptFocus), and prints its focus and keys
 *   Chip    a blue Rectangle on Paper at 20,100, 30 x 30
 *   Back    a canvas at 220,10, 80 x 60, without Paint, whose Backdrop is
 *           a green picture of 100 x 100 (cut to the canvas)
 *   Under   a canvas at 220,100, 180 x 120 whose MouseDown prints the
 *           point and claims nothing
 *   Wire    a black Line on Under from 240,120 to 340,195 (a slope of 3
 *           in 4); its MouseDown prints the point and claims the press,
 *           MouseUp prints the point
 *   Frame   a Rectangle at 10,180, 60 x 60, BorderWidth 3: fill green,
 *           top left red, bottom right blue
 *
 * and, embedded at 80,180 when the window opens, Panel, a ContainerControl
 * of 120 x 80 with a yellow background colour, whose Paint fills
 * 10,10 - 50,50 magenta, whose MouseDown prints the point and claims the
 * press, and whose MouseUp prints the point and closes the window; it takes
 * the focus after Paper, and prints its focus and keys. */
#include "QNControls.h"

QN_LIBC(int, printf, (const char*, ...));
QN_LIBC(int, fflush, (void*));

void windowTitleSetter(void* window, int32_t parameter, const QNString* title);
void EmbedWithin(void* window, void* host, int32_t left, int32_t top, int32_t width,
                 int32_t height);
void* newPicture(int32_t width, int32_t height, int32_t depth);
void* pictureGraphicsGetter(void* picture, int32_t parameter);
void graphicsForeColorSetter(void* g, int32_t parameter, int32_t colour);
void RuntimeGraphicsFillRect(void* g, int32_t x, int32_t y, int32_t w, int32_t h);
void canvasScroll(void* canvas, int32_t dx, int32_t dy, int32_t x, int32_t y, int32_t width,
                  int32_t height, int32_t moveControls);

static RuntimeClass *gPaperClass, *gUnderClass, *gWireClass;
static void *gHost, *gPanel, *gPaper, *gChip, *gBack, *gUnder, *gWire, *gFrame;
static int32_t gDragX = -1, gDragY = -1, gDownX, gDownY;

static void Say(const char* what, int32_t x, int32_t y) {
  lib_printf("%s %d,%d\n", what, x, y);
  lib_fflush(0);
}

static void Fill(void* g, int32_t colour, int32_t x, int32_t y, int32_t w, int32_t h) {
  graphicsForeColorSetter(g, 0, colour);
  RuntimeGraphicsFillRect(g, x, y, w, h);
}

static void PaperPaint(void* self, void* g) { Fill(g, 0xFF0000, 0, 0, 200, 150); }
static int PaperDown(void* self, int32_t x, int32_t y) {
  gDownX = x;
  gDownY = y;
  Say("Paper down", x, y);
  return 1;
}
static void PaperDrag(void* self, int32_t x, int32_t y) {
  if ((x == gDownX && y == gDownY) || (x == gDragX && y == gDragY)) return;
  gDragX = x;
  gDragY = y;
  Say("Paper drag", x, y);
}
static void PaperUp(void* self, int32_t x, int32_t y) {
  Say("Paper up", x, y);
  canvasScroll(self, 5, 0, 0, 0, -10000, -10000, 1);
  lib_printf("Chip left %d\n", QNGetIntProperty(gChip, "Left"));
  lib_fflush(0);
}

static void PaperGotFocus(void* self) { Say("Paper got focus", 0, 0); }
static void PaperLostFocus(void* self) { Say("Paper lost focus", 0, 0); }
static int Key(const char* who, const QNString* key) {
  lib_printf("%s key %.*s\n", who, (int)key->mLength, QN_TEXT(key));
  lib_fflush(0);
  return 1;
}
static int PaperKey(void* self, const QNString* key) { return Key("Paper", key); }
static int PanelKey(void* self, const QNString* key) { return Key("Panel", key); }
static void PanelGotFocus(void* self) { Say("Panel got focus", 0, 0); }

static int UnderDown(void* self, int32_t x, int32_t y) {
  Say("Under down", x, y);
  return 0;
}
static int WireDown(void* self, int32_t x, int32_t y) {
  Say("Wire down", x, y);
  return 1;
}
static void WireUp(void* self, int32_t x, int32_t y) { Say("Wire up", x, y); }

static void PanelPaint(void* self, void* g) { Fill(g, 0xFF00FF, 10, 10, 40, 40); }
static int PanelDown(void* self, int32_t x, int32_t y) {
  Say("Panel down", x, y);
  return 1;
}
static void PanelUp(void* self, int32_t x, int32_t y) {
  Say("Panel up", x, y);
  RuntimeCloseWindow(gHost);
}

static void SetObjectProperty(void* object, const char* name, void* value) {
  PropertyEntry* p = QNFindProperty(object, name);
  if (p) ((void (*)(void*, int32_t, void*))p->setter)(object, p->parameter, value);
}

static void* Canvas(void* window, RuntimeClass* c, const QNString* name, int32_t left,
                    int32_t top, int32_t width, int32_t height, int focus) {
  QNProperties p;
  QNPropertiesBegin(&p, QNNewObjectOf(c));
  QNPropertyBounds(&p, left, top, width, height);
  if (focus) QNPropertyBool(&p, "AcceptFocus", 1);
  return QNPropertiesAddTo(&p, window, name);
}

static void* Rectangle(void* window, const QNString* name, int32_t left, int32_t top,
                       int32_t size, int32_t border, uint32_t fill, uint32_t topLeft,
                       uint32_t bottomRight) {
  QNProperties p;
  QNPropertiesBegin(&p, QNNewObjectOf(RuntimeLookupClass(QN_STRING("Rectangle"))));
  QNPropertyBounds(&p, left, top, size, size);
  QNPropertyInt(&p, "BorderWidth", border);
  QNPropertyColor(&p, "FillColor", fill);
  QNPropertyColor(&p, "TopLeftColor", topLeft);
  QNPropertyColor(&p, "BottomRightColor", bottomRight);
  return QNPropertiesAddTo(&p, window, name);
}

static void CreateControls(void* self) {
  gPaper = Canvas(self, gPaperClass, QN_STRING("Paper"), 10, 10, 200, 150, 1);
  gChip = Rectangle(self, QN_STRING("Chip"), 20, 100, 30, 0, 0x0000FF, 0, 0);

  QNProperties p;
  QNPropertiesBegin(&p, QNNewObjectOf(RuntimeLookupClass(QN_STRING("Canvas"))));
  QNPropertyBounds(&p, 220, 10, 80, 60);
  void* picture = newPicture(100, 100, 32);
  void* g = pictureGraphicsGetter(picture, 0);
  Fill(g, 0x00FF00, 0, 0, 100, 100);
  RuntimeUnlockObject(g);
  SetObjectProperty(p.object, "Backdrop", picture);
  RuntimeUnlockObject(picture);
  gBack = QNPropertiesAddTo(&p, self, QN_STRING("Back"));

  gUnder = Canvas(self, gUnderClass, QN_STRING("Under"), 220, 100, 180, 120, 0);
  QNPropertiesBegin(&p, QNNewObjectOf(gWireClass));
  QNPropertyBool(&p, "Visible", 1);
  QNPropertyBool(&p, "Enabled", 1);
  QNPropertyInt(&p, "X1", 240);
  QNPropertyInt(&p, "Y1", 120);
  QNPropertyInt(&p, "X2", 340);
  QNPropertyInt(&p, "Y2", 195);
  QNPropertyInt(&p, "BorderWidth", 1);
  QNPropertyColor(&p, "LineColor", 0x000000);
  gWire = QNPropertiesAddTo(&p, self, QN_STRING("Wire"));

  gFrame = Rectangle(self, QN_STRING("Frame"), 10, 180, 60, 3, 0x00FF00, 0xFF0000, 0x0000FF);
}

static void HostLayout(void* self) {
  QNPlaceWindow(self, QN_STRING("Canvases"), 100, 100, 420, 300);
  QNSetIntProperty(self, "Visible", 1);
}
static void HostOpen(void* self) {
  EmbedWithin(gPanel, self, 80, 180, -1, -1);
  QNSetIntProperty(gPanel, "AcceptFocus", 1);
  lib_printf("ready: Chip left %d, Wire %d,%d\n", QNGetIntProperty(gChip, "Left"),
             QNGetIntProperty(gWire, "Left"), QNGetIntProperty(gWire, "Top"));
  lib_fflush(0);
}

static void PanelLayout(void* self) {
  QNSetIntProperty(self, "Visible", 1);
  QNSizeWindow(self, 120, 80);
  QNSetIntProperty(self, "HasBackColor", 1);
  QNSetIntProperty(self, "BackColor", 0xFFFF00);
}

void AppMain(void) {
  QNStartApp();
  gPaperClass = QNSubclass(RuntimeLookupClass(QN_STRING("Canvas")), QN_STRING("PaperCanvas"));
  QNSetEventHandler(gPaperClass, "Paint", (void*)PaperPaint);
  QNSetEventHandler(gPaperClass, "MouseDown", (void*)PaperDown);
  QNSetEventHandler(gPaperClass, "MouseDrag", (void*)PaperDrag);
  QNSetEventHandler(gPaperClass, "MouseUp", (void*)PaperUp);
  QNSetEventHandler(gPaperClass, "GotFocus", (void*)PaperGotFocus);
  QNSetEventHandler(gPaperClass, "LostFocus", (void*)PaperLostFocus);
  QNSetEventHandler(gPaperClass, "KeyDown", (void*)PaperKey);
  gUnderClass = QNSubclass(RuntimeLookupClass(QN_STRING("Canvas")), QN_STRING("UnderCanvas"));
  QNSetEventHandler(gUnderClass, "MouseDown", (void*)UnderDown);
  gWireClass = QNSubclass(RuntimeLookupClass(QN_STRING("Line")), QN_STRING("WireLine"));
  QNSetEventHandler(gWireClass, "MouseDown", (void*)WireDown);
  QNSetEventHandler(gWireClass, "MouseUp", (void*)WireUp);

  RuntimeClass* panel = QNSubclass(RuntimeLookupClass(QN_STRING("ContainerControl")),
                                   QN_STRING("PaintedPanel"));
  QNSetEventHandler(panel, "Layout", (void*)PanelLayout);
  QNSetEventHandler(panel, "Paint", (void*)PanelPaint);
  QNSetEventHandler(panel, "MouseDown", (void*)PanelDown);
  QNSetEventHandler(panel, "MouseUp", (void*)PanelUp);
  QNSetEventHandler(panel, "GotFocus", (void*)PanelGotFocus);
  QNSetEventHandler(panel, "KeyDown", (void*)PanelKey);
  gPanel = RuntimeNewObject(panel);

  RuntimeClass* host =
      QNWindowClass(QN_STRING("Host"), (void*)HostLayout, (void*)CreateControls, (void*)HostOpen);
  QNOpenWindow(host, &gHost);
  RuntimeRun();
  void* all[] = {gPaper, gChip, gBack, gUnder, gWire, gFrame, gPanel, gHost};
  for (int i = 0; i < 8; ++i) RuntimeUnlockObject(all[i]);
  QNSay("ended");
  RuntimeExit();
}
