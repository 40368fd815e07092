/* A window as compiled code makes one: a subclass of Window whose handlers
 * print. Layout sets the design-time properties, CreateControls adds two
 * controls, the constructor sends each control's Open and then the
 * window's. Open moves and sizes the window through the property setters
 * and reads the values back; a Timer then prints "ready". The driver
 * (tests/e2e/test_windows.py) moves and resizes the window with the real
 * window manager (Moved, then Resized), types into it and clicks it
 * (KeyDown, MouseDown with the point in the content area), and closes it twice: the first
 * CancelClose keeps it, the second lets it close. Then a modal window is
 * shown until a Timer hides it, two more windows are opened and an
 * unhandled EndException closes them through WindowCloseAll, without
 * asking CancelClose, and the application ends.
 * The window's Paint handler fills an orange rectangle on the blue back
 * colour; the driver reads both colours from the screen. When ready, the
 * window's Graphics property is read twice (one cached object), and the
 * window is drawn into a picture through DrawInto and _DrawBackground, whose
 * pixels are read back. */
#include "QNRuntime.h"

QN_LIBC(int, printf, (const char*, ...));
QN_LIBC(int, fflush, (void*));

void RuntimeRegisterAppObject(void* app);
void* getAppObject(void);
void WindowDefaultConstructor(void* window);
void WindowAddControl(void* window, const QNString* name, void* control);
void RuntimeShowModal(void* window);
void RuntimeHideWindow(void* window);
void windowTitleSetter(void* window, int32_t parameter, const QNString* title);
const QNString* windowTitleGetter(void* window, int32_t parameter);
void RuntimeRaiseException(void* exception);

void* windowGraphicsGetter(void* window, int32_t parameter);
void formDrawInto(void* window, void* g, int32_t x, int32_t y, int32_t asActive);
void formDrawBackground(void* window, void* g, int32_t x, int32_t y, int32_t width,
                        int32_t height, int32_t srcLeft, int32_t srcTop);
void* newPicture(int32_t width, int32_t height, int32_t depth);
void* pictureGraphicsGetter(void* picture, int32_t parameter);
void* pictureRGBSurfaceGetter(void* picture, int32_t parameter);
int32_t rgbSurfaceGetPixel(void* s, int32_t x, int32_t y);
void graphicsForeColorSetter(void* g, int32_t parameter, int32_t colour);
int32_t graphicsForeColorGetter(void* g, int32_t parameter);
void RuntimeGraphicsFillRect(void* g, int32_t x, int32_t y, int32_t w, int32_t h);

static RuntimeClass *gWindow, *gControl, *gTimer;
static void *gMain, *gModal;
static int gCancels;

static void Say(const char* text) {
  lib_printf("%s\n", text);
  lib_fflush(0);
}

static RuntimeClass* Subclass(RuntimeClass* base, const QNString* name) {
  return QNSubclass(base, name);
}

static void* StartTimer(const QNString* name, void (*action)(void*), int32_t period) {
  RuntimeClass* c = Subclass(gTimer, name);
  QNSetEventHandler(c, "Action", (void*)action);
  void* timer = RuntimeNewObject(c);
  QNSetIntProperty(timer, "Period", period);
  QNSetIntProperty(timer, "Mode", 1);
  return timer;
}

/* The controls. */
static void ButtonOpen(void* self) { Say("control Button1: Open"); }
static void LabelOpen(void* self) { Say("control Label1: Open"); }

static void ExtraOpen(void* self) {
  lib_printf("control Extra: Open, index %d\n", QNGetIntProperty(self, "Index"));
  lib_fflush(0);
}

/* The main window. */
static void MainLayout(void* self) {
  Say("main: Layout");
  windowTitleSetter(self, 0, QN_STRING("Window Events"));
  QNSetIntProperty(self, "Width", 200);
  QNSetIntProperty(self, "Height", 100);
  QNSetIntProperty(self, "Resizeable", 1);
  QNSetIntProperty(self, "HasBackColor", 1);
  QNSetIntProperty(self, "BackColor", 0x3366CC);
  QNSetIntProperty(self, "Visible", 1);
}

static void MainCreateControls(void* self) {
  Say("main: CreateControls");
  RuntimeClass* button = Subclass(gControl, QN_STRING("Button1Class"));
  QNSetEventHandler(button, "Open", (void*)ButtonOpen);
  RuntimeClass* label = Subclass(gControl, QN_STRING("Label1Class"));
  QNSetEventHandler(label, "Open", (void*)LabelOpen);
  void* b = RuntimeNewObject(button);
  WindowAddControl(self, QN_STRING("Button1"), b);
  RuntimeUnlockObject(b);
  void* l = RuntimeNewObject(label);
  WindowAddControl(self, QN_STRING("Label1"), l);
  RuntimeUnlockObject(l);
}

static void MainAddMenuHandlers(void* self, void* source) {
  Say(source == self ? "main: AddMenuHandlers (itself)" : "main: AddMenuHandlers");
}

/* Paint: an orange rectangle at 20,20 of 60 x 40 on the blue back colour. */
static int gPaints;
static void* gMainGraphics;
static void MainPaint(void* self, void* g) {
  if (gPaints++ == 0) Say("main: Paint");
  graphicsForeColorSetter(g, 0, 0xFF8000);
  RuntimeGraphicsFillRect(g, 20, 20, 60, 40);
}

/* A white 100 x 80 picture with the window drawn into it by one of the two
 * methods, the window's top left at the picture's 10,10; prints pixels at
 * the picture's 5,5 (left white), 10,10 (back colour), 30,30 and 89,69 (the
 * painted rectangle's corners) and 90,70 (back colour again). */
static void DrawnInto(const char* how, int background) {
  void* p = newPicture(100, 80, 32);
  void* g = pictureGraphicsGetter(p, 0);
  void* s = pictureRGBSurfaceGetter(p, 0);
  graphicsForeColorSetter(g, 0, 0xFFFFFF);
  RuntimeGraphicsFillRect(g, 0, 0, 100, 80);
  if (background)
    formDrawBackground(gMain, g, 0, 0, 100, 80, 10, 10);
  else
    formDrawInto(gMain, g, 10, 10, 0);
  lib_printf("main: %s %06X %06X %06X %06X %06X\n", how, rgbSurfaceGetPixel(s, 5, 5),
             rgbSurfaceGetPixel(s, 10, 10), rgbSurfaceGetPixel(s, 30, 30),
             rgbSurfaceGetPixel(s, 89, 69), rgbSurfaceGetPixel(s, 90, 70));
  lib_fflush(0);
  RuntimeUnlockObject(s);
  RuntimeUnlockObject(g);
  RuntimeUnlockObject(p);
}

static void Ready(void* timer) {
  void* g = windowGraphicsGetter(gMain, 0);
  void* again = windowGraphicsGetter(gMain, 0);
  lib_printf("main: Graphics %s, cached %s\n", g ? "present" : "nil", g == again ? "yes" : "no");
  lib_fflush(0);
  RuntimeUnlockObject(again);
  gMainGraphics = g; /* kept past the window's close */
  DrawnInto("DrawInto", 0);
  DrawnInto("_DrawBackground", 1);
  Say("ready");
  RuntimeUnlockObject(timer);
}

static void MainOpen(void* self) {
  Say("main: Open");
  QNSetIntProperty(self, "Left", 200);
  QNSetIntProperty(self, "Top", 150);
  QNSetIntProperty(self, "Width", 320);
  QNSetIntProperty(self, "Height", 240);
  const QNString* title = windowTitleGetter(self, 0);
  lib_printf("main: title \"%s\" at %d,%d size %dx%d, %d controls\n", QN_TEXT(title),
             QNGetIntProperty(self, "Left"), QNGetIntProperty(self, "Top"),
             QNGetIntProperty(self, "Width"), QNGetIntProperty(self, "Height"),
             QNGetIntProperty(self, "ControlCount"));
  lib_fflush(0);
  RuntimeUnlockString(title);
  /* Controls added to the open window take the first free index and open
   * at once. */
  RuntimeClass* extra = Subclass(gControl, QN_STRING("ExtraClass"));
  QNSetEventHandler(extra, "Open", (void*)ExtraOpen);
  for (int i = 0; i < 2; ++i) {
    void* c = RuntimeNewObject(extra);
    WindowAddControl(self, QN_STRING("Extra"), c);
    RuntimeUnlockObject(c);
  }
  lib_printf("main: %d controls\n", QNGetIntProperty(self, "ControlCount"));
  StartTimer(QN_STRING("ReadyTimer"), Ready, 1500);
}

static void MainMoved(void* self) {
  lib_printf("main: Moved to %d,%d\n", QNGetIntProperty(self, "Left"),
             QNGetIntProperty(self, "Top"));
  lib_fflush(0);
}

static void MainResized(void* self) {
  lib_printf("main: Resized to %dx%d\n", QNGetIntProperty(self, "Width"),
             QNGetIntProperty(self, "Height"));
  lib_fflush(0);
}

static int MainKeyDown(void* self, const QNString* key) {
  lib_printf("main: KeyDown \"%s\"\n", QN_TEXT(key));
  lib_fflush(0);
  return 1;
}

static int MainMouseDown(void* self, int32_t x, int32_t y) {
  lib_printf("main: MouseDown at %d,%d\n", x, y);
  lib_fflush(0);
  return 0;
}

static int MainCancelClose(void* self, int appQuitting) {
  ++gCancels;
  lib_printf("main: CancelClose %d (quitting %d): %s\n", gCancels, appQuitting,
             gCancels == 1 ? "keep" : "close");
  lib_fflush(0);
  return gCancels == 1;
}

/* The modal window and the windows closed together. */
static void OtherLayout(void* self) {
  windowTitleSetter(self, 0, QN_STRING("Other"));
  QNSetIntProperty(self, "Width", 150);
  QNSetIntProperty(self, "Height", 80);
  QNSetIntProperty(self, "Visible", 1);
}
static void ModalOpen(void* self) { Say("modal: Open"); }
static void HideModal(void* timer) {
  Say("timer: hiding the modal window");
  RuntimeHideWindow(gModal);
  RuntimeUnlockObject(timer);
}
static int OtherCancelClose(void* self, int appQuitting) {
  Say("other: CancelClose (must not be asked)");
  return 1;
}
static void OtherClose(void* self) { Say("other: Close"); }

static void* NewWindow(const QNString* name, int32_t frame, void (*open)(void*),
                       int (*cancel)(void*, int), void (*close)(void*)) {
  RuntimeClass* c = Subclass(gWindow, name);
  QNSetEventHandler(c, "Layout", (void*)OtherLayout);
  if (open) QNSetEventHandler(c, "Open", (void*)open);
  if (cancel) QNSetEventHandler(c, "CancelClose", (void*)cancel);
  if (close) QNSetEventHandler(c, "Close", (void*)close);
  void* w = RuntimeNewObject(c);
  if (frame) QNSetIntProperty(w, "Frame", frame);
  WindowDefaultConstructor(w);
  return w;
}

static void SecondPart(void* timer) {
  RuntimeUnlockObject(timer);
  /* The closed window's Graphics object has no port left: its fore colour
   * neither takes a value nor answers one. */
  graphicsForeColorSetter(gMainGraphics, 0, 0x00FF00);
  lib_printf("closed window's Graphics: fore colour %06X\n",
             graphicsForeColorGetter(gMainGraphics, 0));
  lib_fflush(0);
  RuntimeUnlockObject(gMainGraphics);
  gModal = NewWindow(QN_STRING("ModalWindow"), 0, ModalOpen, 0, 0);
  StartTimer(QN_STRING("HideTimer"), HideModal, 300);
  RuntimeShowModal(gModal);
  Say("ShowModal returned");
  void* a = NewWindow(QN_STRING("OtherA"), 0, 0, OtherCancelClose, OtherClose);
  void* b = NewWindow(QN_STRING("OtherB"), 0, 0, OtherCancelClose, OtherClose);
  Say("raising EndException");
  void* end = RuntimeNewObject(RuntimeLookupClass(QN_STRING("EndException")));
  RuntimeRaiseException(end);
  Say("after the raise");
  RuntimeUnlockObject(a);
  RuntimeUnlockObject(b);
}

static void MainClose(void* self) {
  Say("main: Close");
  StartTimer(QN_STRING("SecondPart"), SecondPart, 10);
}

void AppMain(void) {
  RuntimeInit();
  RuntimeInitExternalClasses();
  gWindow = RuntimeLookupClass(QN_STRING("Window"));
  gControl = RuntimeLookupClass(QN_STRING("Control"));
  gTimer = RuntimeLookupClass(QN_STRING("Timer"));
  if (!gWindow || !gControl || !gTimer) {
    Say("a class is missing");
    return;
  }
  RuntimeRegisterAppObject(0);
  void* app = getAppObject();
  QNSetIntProperty(app, "AutoQuit", 0);

  RuntimeClass* main = Subclass(gWindow, QN_STRING("MainWindow"));
  QNSetEventHandler(main, "Layout", (void*)MainLayout);
  QNSetEventHandler(main, "CreateControls", (void*)MainCreateControls);
  QNSetEventHandler(main, "AddMenuHandlers", (void*)MainAddMenuHandlers);
  QNSetEventHandler(main, "Open", (void*)MainOpen);
  QNSetEventHandler(main, "Moved", (void*)MainMoved);
  QNSetEventHandler(main, "Resized", (void*)MainResized);
  QNSetEventHandler(main, "KeyDown", (void*)MainKeyDown);
  QNSetEventHandler(main, "MouseDown", (void*)MainMouseDown);
  QNSetEventHandler(main, "CancelClose", (void*)MainCancelClose);
  QNSetEventHandler(main, "Close", (void*)MainClose);
  QNSetEventHandler(main, "Paint", (void*)MainPaint);
  gMain = RuntimeNewObject(main);
  WindowDefaultConstructor(gMain);

  RuntimeRun();
  Say("loop ended");
  RuntimeUnlockObject(gMain);
  RuntimeUnlockObject(app);
  RuntimeExit();
}
