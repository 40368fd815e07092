/*
 * Makes the given cursor current, then sets it on each listed top-level's GDK window; null lets
 * GDK use its default.
 */
#include "ui/MouseCursorState.h"

#include "ui/GTKCursor.h"
#include "ui/MouseCursor.h"
#include "ui/WindowList.h"
#include "ui/WindowPane.h"

void MouseCursorApplicationChanged(RuntimeObject* cursor) {
  GTKCursorSetCurrent(MouseCursorRecord(cursor));
  GTKCursor* current = GTKCursorGetCurrent();
  for (int32_t i = 0; i < WindowListCount(); ++i) {
    GtkWidget* top = WindowListAt(i)->TopLevel();
    // A top-level that is not realized yet has no GDK window and is passed over.
    if (top && top->window) gdk_window_set_cursor(top->window, current ? current->cursor : nullptr);
  }
}
