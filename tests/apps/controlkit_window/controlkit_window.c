/* The simple controls of libQNControlKit in a window, as an application
 * that uses the plug-in lays them out: three image wells (a picture larger
 * than the well, a smaller one, none), three placards (raised, pressed,
 * disabled), popup arrows facing left (small) and down (large, disabled),
 * a square and a wide separator, and a well of 3 x 3 pixels, too small for
 * any inside, drawn last. The large picture has a red corner
 * and is blue elsewhere; the small one is green. The wells and the first
 * placard report their mouse events with the coordinates they were given.
 * At Open the window is drawn into two pictures, at 0,0 and at 20,10, and
 * their pixels printed ("picture X row Y: RRGGBB..."). A click in the
 * window outside the controls closes it, and the application ends. The
 * end-to-end test probes the screenshot and the pictures. */
#include "QNControlKit.h"

void* newPicture(int32_t width, int32_t height, int32_t depth);
void* pictureGraphicsGetter(void* picture, int32_t parameter);
void graphicsForeColorSetter(void* g, int32_t parameter, int32_t colour);
void RuntimeGraphicsFillRect(void* g, int32_t x, int32_t y, int32_t w, int32_t h);
void formDrawInto(void* window, void* graphics, int32_t x, int32_t y, int32_t unused);
void* pictureRGBSurfaceGetter(void* picture, int32_t parameter);
int32_t rgbSurfaceGetPixel(void* surface, int32_t x, int32_t y);

/* The part of the window the controls lie in. */
#define DRAWN_WIDTH 200
#define DRAWN_HEIGHT 160

/* A picture of width x height in one colour, with a corner of another. */
static void* Picture(int32_t width, int32_t height, int32_t colour, int32_t corner,
                     int32_t cornerSize) {
  void* picture = newPicture(width, height, 32);
  void* g = pictureGraphicsGetter(picture, 0);
  graphicsForeColorSetter(g, 0, colour);
  RuntimeGraphicsFillRect(g, 0, 0, width, height);
  graphicsForeColorSetter(g, 0, corner);
  RuntimeGraphicsFillRect(g, 0, 0, cornerSize, cornerSize);
  RuntimeUnlockObject(g);
  return picture;
}

static void SetObjectProperty(void* object, const char* name, void* value) {
  PropertyEntry* p = QNFindProperty(object, name);
  if (p) ((void (*)(void*, int32_t, void*))p->setter)(object, p->parameter, value);
}

static void Report(void* control, const char* event, int32_t x, int32_t y) {
  lib_printf("%s: %s %d,%d\n", QN_TEXT(((ControlObject*)control)->name), event, x, y);
  lib_fflush(0);
}

static int OnMouseDown(void* control, int32_t x, int32_t y) {
  Report(control, "MouseDown", x, y);
  return 1;
}
static void OnMouseDrag(void* control, int32_t x, int32_t y) { (void)control, (void)x, (void)y; }
static void OnMouseUp(void* control, int32_t x, int32_t y) { Report(control, "MouseUp", x, y); }

static void Listen(void* control) {
  RuntimeInstallInstanceEventHandler(control, QN_STRING("MouseDown"), (void*)OnMouseDown);
  RuntimeInstallInstanceEventHandler(control, QN_STRING("MouseDrag"), (void*)OnMouseDrag);
  RuntimeInstallInstanceEventHandler(control, QN_STRING("MouseUp"), (void*)OnMouseUp);
}

static void KitLayout(void* self) {
  QNKitWindowLayout(self, QN_STRING("Control Kit"), 240, 180);
}

static void KitCreateControls(void* self) {
  void* big = QNKitControl(self, QN_STRING("ImageWell"), QN_STRING("BigWell"), 20, 20, 40, 40, 1);
  void* small =
      QNKitControl(self, QN_STRING("ImageWell"), QN_STRING("SmallWell"), 80, 20, 40, 40, 1);
  QNKitControl(self, QN_STRING("ImageWell"), QN_STRING("EmptyWell"), 140, 20, 40, 40, 1);
  void* bigPicture = Picture(60, 60, 0x0000FF, 0xFF0000, 10);
  void* smallPicture = Picture(10, 10, 0x00C000, 0x00C000, 0);
  SetObjectProperty(big, "Image", bigPicture);
  SetObjectProperty(small, "Image", smallPicture);
  /* The wells hold the pictures now. */
  RuntimeUnlockObject(bigPicture);
  RuntimeUnlockObject(smallPicture);
  Listen(big);

  void* raised = QNKitControl(self, QN_STRING("Placard"), QN_STRING("Placard"), 20, 80, 40, 30, 1);
  void* pressed =
      QNKitControl(self, QN_STRING("Placard"), QN_STRING("PressedPlacard"), 80, 80, 40, 30, 1);
  QNKitControl(self, QN_STRING("Placard"), QN_STRING("DisabledPlacard"), 140, 80, 40, 30, 0);
  QNSetIntProperty(pressed, "Value", 1);
  Listen(raised);

  void* left =
      QNKitControl(self, QN_STRING("PopupArrow"), QN_STRING("LeftArrow"), 20, 130, 10, 10, 1);
  void* down =
      QNKitControl(self, QN_STRING("PopupArrow"), QN_STRING("DownArrow"), 40, 130, 10, 10, 0);
  QNSetIntProperty(left, "Facing", 5);
  QNSetIntProperty(down, "Facing", 3);

  QNKitControl(self, QN_STRING("Separator"), QN_STRING("SquareSeparator"), 80, 130, 20, 20, 1);
  QNKitControl(self, QN_STRING("Separator"), QN_STRING("WideSeparator"), 120, 130, 64, 4, 1);

  /* A well too small for its inside, drawn last, near the top left corner. */
  QNKitControl(self, QN_STRING("ImageWell"), QN_STRING("TinyWell"), 4, 4, 3, 3, 1);
}

/* The window drawn into a white picture at x, y, printed row by row. */
static void DrawnIntoPicture(void* window, const char* name, int32_t x, int32_t y) {
  void* picture = Picture(DRAWN_WIDTH + x, DRAWN_HEIGHT + y, 0xFFFFFF, 0xFFFFFF, 0);
  void* g = pictureGraphicsGetter(picture, 0);
  formDrawInto(window, g, x, y, 0);
  void* surface = pictureRGBSurfaceGetter(picture, 0);
  for (int32_t row = 0; row < DRAWN_HEIGHT; row++) {
    lib_printf("picture %s row %d: ", name, row);
    for (int32_t column = 0; column < DRAWN_WIDTH; column++)
      lib_printf("%06X", rgbSurfaceGetPixel(surface, column + x, row + y) & 0xFFFFFF);
    lib_printf("\n");
  }
  RuntimeUnlockObject(surface);
  RuntimeUnlockObject(g);
  RuntimeUnlockObject(picture);
}

static void KitOpen(void* self) {
  DrawnIntoPicture(self, "at 0,0", 0, 0);
  DrawnIntoPicture(self, "at 20,10", 20, 10);
  QNSay("window: Open");
}

static int KitMouseDown(void* self, int32_t x, int32_t y) {
  QNKitSayMouseDown(x, y);
  RuntimeCloseWindow(self);
  return 1;
}

void AppMain(void) {
  const QNString* const needed[] = {QN_STRING("ImageWell"), QN_STRING("Placard"),
                                    QN_STRING("PopupArrow"), QN_STRING("Separator"), 0};
  QNRunKitWindow(needed, (void*)KitLayout, (void*)KitCreateControls, (void*)KitOpen,
                 (void*)KitMouseDown);
}
