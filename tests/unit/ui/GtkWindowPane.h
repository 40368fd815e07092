// A window pane with real widgets and nothing else: a GtkWindow holding a
// GtkFixed, for the panes of a test to sit on.
#pragma once
#include <gtk/gtk.h>

#include "ui/subpane/WindowPane.h"

class GtkWindowPane : public WindowPane {
 public:
  explicit GtkWindowPane(const QN::Rect& bounds) : WindowPane(bounds) {
    GtkWidget* top = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    GtkWidget* fixed = gtk_fixed_new();
    gtk_container_add(GTK_CONTAINER(top), fixed);
    SetWindowWidgets(top, nullptr, fixed);
  }
};
