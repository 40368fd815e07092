/* The peer of a GUI application's start, first painting and end: a bare
 * GTK 2 program with the widgets of the sample window_first_paint (a window
 * of 240 x 100 holding a button "OK" at 20,20, 80 x 26, and a label "Hello"
 * at 120,24, 100 x 20, in a GtkFixed). Its expose-event handler, run as the
 * window handles its first expose (after GTK drew what the event asked),
 * prints "first paint" and quits the main loop; the window is then
 * destroyed. */
#include <gtk/gtk.h>
#include <stdio.h>

static gboolean FirstExpose(GtkWidget* widget, GdkEventExpose* event, gpointer data) {
  static int painted;
  if (!painted++) {
    printf("first paint\n");
    fflush(stdout);
    gtk_main_quit();
  }
  return FALSE;
}

int main(int argc, char** argv) {
  gtk_init(&argc, &argv);
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_title(GTK_WINDOW(window), "First Paint");
  gtk_window_set_default_size(GTK_WINDOW(window), 240, 100);
  GtkWidget* fixed = gtk_fixed_new();
  gtk_container_add(GTK_CONTAINER(window), fixed);
  GtkWidget* button = gtk_button_new_with_label("OK");
  gtk_widget_set_size_request(button, 80, 26);
  gtk_fixed_put(GTK_FIXED(fixed), button, 20, 20);
  GtkWidget* label = gtk_label_new("Hello");
  gtk_widget_set_size_request(label, 100, 20);
  gtk_fixed_put(GTK_FIXED(fixed), label, 120, 24);
  g_signal_connect_after(window, "expose-event", G_CALLBACK(FirstExpose), NULL);
  gtk_widget_show_all(window);
  gtk_main();
  gtk_widget_destroy(window);
  return 0;
}
