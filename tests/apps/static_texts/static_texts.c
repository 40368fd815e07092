/* Static texts under the real pointer (static_texts.actions): a window
 * whose CreateControls makes its labels as compiled code does.
 *
 *   Hello  white text (TextColor &cFFFFFF) at 20,20, 200 x 20; its
 *          MouseDown claims the click; its MouseUp prints the label's
 *          foreground colour as GTK holds it, whether Wrap wraps, and
 *          closes the window
 *   Wrap   a long text, MultiLine, at 20,50, 120 x 70
 *   Right  right-aligned at 20,130, 200 x 20; no handler */
#include "QNControls.h"
#include "QNGtk.h"

#define QN_PANGO_FUNCTION(result, name, params) \
  extern result lib_##name params __asm__("\"libpango-1.0.so.0$" #name "\"")
QN_QUOTED_LIBRARY_FUNCTION(GTK, void*, gtk_widget_get_style, (void*));
QN_QUOTED_LIBRARY_FUNCTION(GTK, void*, gtk_label_get_layout, (void*));
QN_QUOTED_LIBRARY_FUNCTION(GTK, int, gtk_label_get_line_wrap, (void*));
QN_PANGO_FUNCTION(int, pango_layout_get_line_count, (void*));

static RuntimeClass* gHelloClass;
static void *gWindow, *gLabels[3];

static int HelloMouseDown(void* self, int32_t x, int32_t y) {
  lib_printf("Hello MouseDown %d,%d\n", x, y);
  lib_fflush(0);
  return 1;
}
static int HelloMouseUp(void* self, int32_t x, int32_t y) {
  lib_printf("Hello MouseUp %d,%d\n", x, y);
  /* GtkStyle: the GObject header (12 bytes), then fg[5] of GdkColor
   * (pixel, red, green, blue). */
  unsigned short* fg =
      (unsigned short*)((char*)lib_gtk_widget_get_style((void*)QNGetIntProperty(self, "Handle")) + 16);
  lib_printf("Hello fg %04X %04X %04X\n", fg[0], fg[1], fg[2]);
  void* wrap = (void*)QNGetIntProperty(gLabels[1], "Handle");
  lib_printf("Wrap wraps %d, several lines %d\n", lib_gtk_label_get_line_wrap(wrap),
             lib_pango_layout_get_line_count(lib_gtk_label_get_layout(wrap)) > 1);
  lib_fflush(0);
  RuntimeCloseWindow(QNGetObjectProperty(self, "Window"));
  return 0;
}

static void CreateControls(void* self) {
  RuntimeClass* plain = RuntimeLookupClass(QN_STRING("StaticText"));
  QNProperties p;
  QNPropertiesBegin(&p, QNNewObjectOf(gHelloClass));
  QNPropertyBounds(&p, 20, 20, 200, 20);
  QNPropertyString(&p, "Text", "Hello");
  QNPropertyColor(&p, "TextColor", 0xFFFFFF);
  gLabels[0] = QNPropertiesAddTo(&p, self, QN_STRING("Hello"));
  QNPropertiesBegin(&p, QNNewObjectOf(plain));
  QNPropertyBounds(&p, 20, 50, 120, 70);
  QNPropertyString(&p, "Text", "A long text that cannot stand on one line of this label");
  QNPropertyBool(&p, "MultiLine", 1);
  gLabels[1] = QNPropertiesAddTo(&p, self, QN_STRING("Wrap"));
  QNPropertiesBegin(&p, QNNewObjectOf(plain));
  QNPropertyBounds(&p, 20, 130, 200, 20);
  QNPropertyString(&p, "Text", "Right");
  QNPropertyInt(&p, "TextAlign", 2);
  gLabels[2] = QNPropertiesAddTo(&p, self, QN_STRING("Right"));
}

static void Layout(void* self) {
  QNPlaceWindow(self, QN_STRING("Static Texts"), 100, 100, 300, 170);
  QNSetIntProperty(self, "Visible", 1);
}

static void Open(void* self) {
  QNSay("ready");
}

void AppMain(void) {
  QNStartApp();
  gHelloClass = QNSubclass(RuntimeLookupClass(QN_STRING("StaticText")), QN_STRING("HelloText"));
  QNSetEventHandler(gHelloClass, "MouseDown", (void*)HelloMouseDown);
  QNSetEventHandler(gHelloClass, "MouseUp", (void*)HelloMouseUp);

  RuntimeClass* c =
      QNWindowClass(QN_STRING("TextWindow"), (void*)Layout, (void*)CreateControls, (void*)Open);
  QNOpenWindow(c, &gWindow);
  RuntimeRun();
  for (int i = 0; i < 3; ++i) RuntimeUnlockObject(gLabels[i]);
  RuntimeUnlockObject(gWindow);
  lib_printf("ended\n");
  RuntimeExit();
}
