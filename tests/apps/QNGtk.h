/* What sample applications read of GTK, as any program on the display
 * could, to find where the runtime put its widgets: the GTK, GDK and GLib
 * functions they call (bound by name when the image is linked), and helpers
 * for a window's menu bar, the places of its widgets and the buttons of a
 * dialog. */
#ifndef QN_TESTS_APPS_QNGTK_H
#define QN_TESTS_APPS_QNGTK_H

#include "QNWindows.h"

/* The GUI libraries' names hold "-" and dots: the symbol is quoted for the
 * assembler. */
#define QN_QUOTED_LIBRARY_FUNCTION(library, result, name, params) \
  extern result lib_##name params __asm__("\"" library "$" #name "\"")
#define GTK "libgtk-x11-2.0.so.0"
#define GDK "libgdk-x11-2.0.so.0"
#define GOBJECT "libgobject-2.0.so.0"
#define GLIB "libglib-2.0.so.0"

/* GList and GtkAllocation as GLib and GTK lay them out. */
typedef struct QNList {
  void* data;
  struct QNList* next;
  struct QNList* prev;
} QNList;
typedef struct {
  int32_t x, y, width, height;
} QNAllocation;

QN_QUOTED_LIBRARY_FUNCTION(GTK, void*, gtk_bin_get_child, (void*));
QN_QUOTED_LIBRARY_FUNCTION(GTK, QNList*, gtk_container_get_children, (void*));
QN_QUOTED_LIBRARY_FUNCTION(GTK, void*, gtk_menu_item_get_submenu, (void*));
QN_QUOTED_LIBRARY_FUNCTION(GTK, int, gtk_widget_get_mapped, (void*));
QN_QUOTED_LIBRARY_FUNCTION(GTK, int, gtk_widget_get_visible, (void*));
QN_QUOTED_LIBRARY_FUNCTION(GTK, int, gtk_widget_is_sensitive, (void*));
QN_QUOTED_LIBRARY_FUNCTION(GTK, void*, gtk_widget_get_window, (void*));
QN_QUOTED_LIBRARY_FUNCTION(GTK, void, gtk_widget_get_allocation, (void*, QNAllocation*));
QN_QUOTED_LIBRARY_FUNCTION(GTK, int, gtk_widget_has_default, (void*));
QN_QUOTED_LIBRARY_FUNCTION(GTK, const char*, gtk_label_get_text, (void*));
QN_QUOTED_LIBRARY_FUNCTION(GTK, QNList*, gtk_window_list_toplevels, (void));
QN_QUOTED_LIBRARY_FUNCTION(GTK, const char*, gtk_window_get_title, (void*));
QN_QUOTED_LIBRARY_FUNCTION(GTK, unsigned long, gtk_box_get_type, (void));
QN_QUOTED_LIBRARY_FUNCTION(GTK, unsigned long, gtk_button_get_type, (void));
QN_QUOTED_LIBRARY_FUNCTION(GTK, unsigned long, gtk_fixed_get_type, (void));
QN_QUOTED_LIBRARY_FUNCTION(GDK, void, gdk_window_get_origin, (void*, int32_t*, int32_t*));
QN_QUOTED_LIBRARY_FUNCTION(GDK, int, gdk_window_is_viewable, (void*));
QN_QUOTED_LIBRARY_FUNCTION(GOBJECT, const char*, g_type_name_from_instance, (void*));
QN_QUOTED_LIBRARY_FUNCTION(GOBJECT, int, g_type_check_instance_is_a, (void*, unsigned long));
QN_QUOTED_LIBRARY_FUNCTION(GLIB, unsigned, g_timeout_add, (unsigned, int (*)(void*), void*));
QN_QUOTED_LIBRARY_FUNCTION(GLIB, unsigned, g_list_length, (QNList*));
QN_QUOTED_LIBRARY_FUNCTION(GLIB, void*, g_list_nth_data, (QNList*, unsigned));
QN_QUOTED_LIBRARY_FUNCTION(GLIB, void, g_list_free, (QNList*));

/* The window's top-level GtkWindow. */
static inline void* QNTopLevelOf(void* window) {
  return (void*)(intptr_t)WindowHandleGetter(window, 0);
}

/* Whether the window manager has put the window on the screen. */
static inline int QNWindowViewable(void* window) {
  void* top = QNTopLevelOf(window);
  void* gdk = top ? lib_gtk_widget_get_window(top) : 0;
  return gdk && lib_gdk_window_is_viewable(gdk);
}

/* The first child of a container (a menu bar's first title, a menu's first
 * item), or 0. */
static inline void* QNFirstChild(void* container) {
  QNList* children = container ? lib_gtk_container_get_children(container) : 0;
  void* first = children ? children->data : 0;
  lib_g_list_free(children);
  return first;
}

/* The window's GtkMenuBar: the first child of the box in its top level. */
static inline void* QNMenuBarOf(void* window) {
  return QNFirstChild(lib_gtk_bin_get_child(QNTopLevelOf(window)));
}

/* The widget's allocation, moved to be relative to the window's top-left
 * corner. */
static inline QNAllocation QNPlaceIn(void* widget, void* window) {
  QNAllocation a;
  int32_t x, y, left, top;
  lib_gtk_widget_get_allocation(widget, &a);
  lib_gdk_window_get_origin(lib_gtk_widget_get_window(widget), &x, &y);
  lib_gdk_window_get_origin(lib_gtk_widget_get_window(QNTopLevelOf(window)), &left, &top);
  a.x += x - left;
  a.y += y - top;
  return a;
}

/* Whether the menu of a menu-bar title is open on the screen: shown, with
 * its first item mapped. */
static inline int QNMenuOpen(void* title) {
  void* menu = title ? lib_gtk_menu_item_get_submenu(title) : 0;
  QNList* items = menu ? lib_gtk_container_get_children(menu) : 0;
  int open = menu && lib_gtk_widget_get_visible(menu) && items &&
             lib_gtk_widget_get_mapped(items->data);
  lib_g_list_free(items);
  return open;
}

/* The GtkFixed among the children of a box (a window's top level holds a
 * box, and the box the fixed that holds the controls), or 0. */
static inline void* QNFixedInBox(void* box) {
  QNList* inner = lib_gtk_container_get_children(box);
  void* fixed = 0;
  for (unsigned i = 0; i < lib_g_list_length(inner); ++i) {
    void* widget = lib_g_list_nth_data(inner, i);
    if (lib_g_type_check_instance_is_a(widget, lib_gtk_fixed_get_type())) fixed = widget;
  }
  lib_g_list_free(inner);
  return fixed;
}

/* Whether the widget is a GtkBox. */
static inline int QNIsBox(void* widget) {
  return widget && lib_g_type_check_instance_is_a(widget, lib_gtk_box_get_type());
}

/* Calls visit with each button among the fixed's children, in the order
 * they stand there: its caption, allocation and whether it is the
 * default. */
static inline void QNEachButton(void* fixed,
                                void (*visit)(const char* caption, QNAllocation place,
                                              int isDefault)) {
  QNList* children = lib_gtk_container_get_children(fixed);
  for (unsigned k = 0; k < lib_g_list_length(children); ++k) {
    void* child = lib_g_list_nth_data(children, k);
    if (!lib_g_type_check_instance_is_a(child, lib_gtk_button_get_type())) continue;
    QNAllocation b;
    lib_gtk_widget_get_allocation(child, &b);
    visit(lib_gtk_label_get_text(lib_gtk_bin_get_child(child)), b,
          lib_gtk_widget_has_default(child));
  }
  lib_g_list_free(children);
}

#endif
