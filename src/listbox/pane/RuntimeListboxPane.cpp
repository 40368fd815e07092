// The list box pane on GTK: its widget (the drawing is in
// RuntimeListboxDraw.cpp).
#include <gtk/gtk.h>

#include "listbox/pane/RuntimeListbox.h"
#include "ui/subpane/GTKWidgets.h"

void RuntimeListbox::MakeWidget() {
  SetWidget(gtk_fixed_new());
  GTKPutPaneWidget(this, true);
  if (GtkWidget* widget = GetWidget())
    gtk_widget_add_events(widget, GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK);
}

void RuntimeListbox::ClearWidgetFocus() {
  GtkWidget* widget = GetWidget();
  GtkWidget* top = widget ? gtk_widget_get_toplevel(widget) : nullptr;
  if (top && GTK_IS_WINDOW(top)) gtk_window_set_focus(GTK_WINDOW(top), nullptr);
}
