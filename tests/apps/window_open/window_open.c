/* A GUI application that opens one window: it registers its application
 * object, shows a GTK window through the GTK functions it declares, waits
 * until the window is on the screen, prints one line, closes the window
 * and runs the main loop, which quits as no window of its own is open.
 * With QN_APP_WAIT set it waits for a line on standard input before it
 * closes the window. */
#include "QNRuntime.h"

/* The library's name holds characters that the assembler takes only in a
 * quoted symbol name. */
#define QN_GTK_FUNCTION(result, name, params) \
  extern result lib_##name params __asm__("\"libgtk-x11-2.0.so.0$" #name "\"")
QN_GTK_FUNCTION(void*, gtk_window_new, (int32_t));
QN_GTK_FUNCTION(void, gtk_widget_show_now, (void*));
QN_GTK_FUNCTION(void, gtk_widget_destroy, (void*));
QN_LIBC(int, printf, (const char*, ...));
QN_LIBC(int, fflush, (void*));
QN_LIBC(char*, getenv, (const char*));
QN_LIBC(int, read, (int, void*, unsigned));

void RuntimeInitExternalClasses(void);
void RuntimeRegisterAppObject(void* app);
void RuntimeRun(void);

void AppMain(void) {
  RuntimeInit();
  RuntimeInitExternalClasses();
  RuntimeRegisterAppObject(0);
  void* window = lib_gtk_window_new(0);
  lib_gtk_widget_show_now(window);
  lib_printf("window shown\n");
  lib_fflush(0);
  if (lib_getenv("QN_APP_WAIT")) {
    char c = 0;
    while (lib_read(0, &c, 1) == 1 && c != '\n') {
    }
  }
  lib_gtk_widget_destroy(window);
  RuntimeRun();
  RuntimeExit();
}
