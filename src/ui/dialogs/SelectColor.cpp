/*
 * Runs GTK's colour selection dialog modally and packs the chosen colour into one integer; without
 * a display it answers false at once.
 */
#include "ui/dialogs/SelectColor.h"

#include <gtk/gtk.h>

#include "pane/CurrentPane.h"
#include "support/strings/String.h"

extern "C" bool selectColor(uint32_t* colour, stringStorage* prompt) {
  if (!gdk_display_get_default()) return false;
  PaneClearCurrent();
  string title = string(prompt).GetUTF8String();
  GtkWidget* dialog = gtk_color_selection_dialog_new(title.IsEmpty() ? "" : title.CString());
  bool chosen = gtk_dialog_run(GTK_DIALOG(dialog)) == GTK_RESPONSE_OK;
  if (chosen && colour) {
    GdkColor c;
    GtkWidget* selection = GTK_COLOR_SELECTION_DIALOG(dialog)->colorsel;
    // GDK channels run up to 65535, and 65535 / 257 = 255, so full red alone gives 0xFF0000.
    gtk_color_selection_get_current_color(GTK_COLOR_SELECTION(selection), &c);
    *colour = (uint32_t)(c.red / 257) << 16 | (uint32_t)(c.green / 257) << 8 | (c.blue / 257);
  }
  gtk_widget_destroy(dialog);
  return chosen;
}
