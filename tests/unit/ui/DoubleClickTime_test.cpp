// The window layer gives the support library the desktop's double-click
// time from GTK's settings.
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <stdlib.h>

#include "DisplayCheck.h"
#include "support/memory/Toolbox.h"
#include "ui/UILayer.h"

namespace {

TEST(DoubleClickTime, WithoutDisplayIsGtksDefault) {
  RegisterUILayer();
  if (gdk_display_get_default()) GTEST_SKIP() << "a display is open";
  // Without an opened display: GTK's default 250 ms, not kept.
  EXPECT_EQ(15u, QN::GetDblTime());
  EXPECT_EQ(15u, QN::GetDblTime());
}

// Run the binary under xvfb-run to exercise this one.
TEST(DoubleClickTime, FromTheGtkSetting) {
  RegisterUILayer();
  REQUIRE_DISPLAY();
  GtkSettings* settings = gtk_settings_get_default();
  ASSERT_NE(nullptr, settings);
  // ms * 0.06 truncated, exactly (x87 floating point would give 23).
  g_object_set(settings, "gtk-double-click-time", 400, NULL);
  EXPECT_EQ(24u, QN::GetDblTime());
  // Read once and kept.
  g_object_set(settings, "gtk-double-click-time", 1000, NULL);
  EXPECT_EQ(24u, QN::GetDblTime());
}

}  // namespace
