/*
 * Measures how far a point lies from a line, and looks up GTK clipboards once a display exists.
 */
#include "ui/gtk/GTKHelpers.h"

#include <gtk/gtk.h>

int32_t PointLineDistanceSquared(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t px,
                                 int32_t py) {
  int32_t dx = x2 - x1;
  int32_t dy = y2 - y1;
  int32_t lengthSquared = dx * dx + dy * dy;
  // A segment of one point has no line through it: the distance is the
  // point's own.
  if (lengthSquared == 0) return (px - x1) * (px - x1) + (py - y1) * (py - y1);
  // For the line (0,0) to (4,0) and the point (2,3), cross is 12 and the result 144 / 16 = 9.
  int32_t cross = (py - y1) * dx - (px - x1) * dy;
  long double squared = (long double)cross * cross;
  return (int32_t)(squared / lengthSquared);
}

GtkClipboard* GTKGetClipboard() {
  static GtkClipboard* clipboard = nullptr;
  // Without a display nothing is stored, so a later call tries again.
  if (!clipboard && gdk_display_get_default())
    clipboard = gtk_clipboard_get(gdk_atom_intern("CLIPBOARD", FALSE));
  return clipboard;
}

GtkClipboard* GTKGetNamedClipboard(const string& name) {
  if (!gdk_display_get_default()) return nullptr;
  GdkAtom atom = gdk_atom_intern(name.GetUTF8String().CString(), FALSE);
  return atom == GDK_NONE ? nullptr : gtk_clipboard_get(atom);
}
