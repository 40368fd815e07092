/* The peer of a GUI application's start and end: a bare GTK 2 program that
 * opens one window, waits until it is on the screen, prints one line and
 * closes it. */
#include <gtk/gtk.h>
#include <stdio.h>

int main(int argc, char** argv) {
  gtk_init(&argc, &argv);
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_widget_show_now(window);
  printf("window shown\n");
  fflush(stdout);
  gtk_widget_destroy(window);
  return 0;
}
