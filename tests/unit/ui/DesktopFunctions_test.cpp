// The System module's screen pixel and pointer, read from the root window
// of a real display (skipped without one).
#include <gtk/gtk.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include "DisplayCheck.h"
#include "ui/desktop/DesktopFunctions.h"

namespace {

void Settle() {
  gdk_display_sync(gdk_display_get_default());
  for (int i = 0; i < 50; ++i) {
    while (gtk_events_pending()) gtk_main_iteration();
    g_usleep(10000);
  }
}

TEST(DesktopFunctions, PixelReadsTheColourOfAWindowOnTheScreen) {
  REQUIRE_DISPLAY();
  const struct {
    guint16 r, g, b;
    uint32_t expected;
  } colours[] = {{0xFFFF, 0x0000, 0x0000, 0xFF0000}, {0x1212, 0x3434, 0x5656, 0x123456}};
  for (const auto& c : colours) {
    GtkWidget* window = gtk_window_new(GTK_WINDOW_POPUP);
    gtk_window_move(GTK_WINDOW(window), 40, 50);
    gtk_window_resize(GTK_WINDOW(window), 30, 30);
    GdkColor colour = {0, c.r, c.g, c.b};
    gtk_widget_modify_bg(window, GTK_STATE_NORMAL, &colour);
    gtk_widget_show_now(window);
    // Under load the window can take a while to be painted: wait for it
    // (up to about a minute) rather than for a fixed time.
    uint32_t seen = 0;
    for (int tries = 0; tries < 120 && seen != c.expected; ++tries) {
      Settle();
      seen = systemPixel(nullptr, 55, 65);
    }
    EXPECT_EQ(c.expected, seen);
    gtk_widget_destroy(window);
    Settle();
  }
  // Off the screen: nothing comes back.
  EXPECT_EQ(0u, systemPixel(nullptr, -5, -5));
}

TEST(DesktopFunctions, ThePointerIsWhereTheDisplaySaysAndNoButtonIsHeld) {
  REQUIRE_DISPLAY();
  GdkDisplay* display = gdk_display_get_default();
  gdk_display_warp_pointer(display, gdk_display_get_default_screen(display), 123, 77);
  gdk_display_sync(display);
  EXPECT_EQ(123, getMouseX(nullptr, 0));
  EXPECT_EQ(77, getMouseY(nullptr, 0));
  EXPECT_FALSE(getMouseDown(nullptr, 0));
}

}  // namespace
