/*
 * Makes the given cursor the current one, then sets it on the GDK window of each listed window;
 * top levels without a GDK window are skipped.
 */
#include "ui/windows/MouseCursorState.h"

#include <gtk/gtk.h>

#include "ui/gtk/GTKCursor.h"
#include "ui/input/MouseCursor.h"
#include "ui/subpane/WindowList.h"
#include "ui/subpane/WindowPane.h"

void MouseCursorApplicationChanged(RuntimeObject* cursor) {
  GTKCursorSetCurrent(MouseCursorRecord(cursor));
  GTKCursor* current = GTKCursorGetCurrent();
  for (int32_t i = 0; i < WindowListCount(); ++i) {
    GtkWidget* top = WindowListAt(i)->TopLevel();
    if (top && top->window) gdk_window_set_cursor(top->window, current ? current->cursor : nullptr);
  }
}
