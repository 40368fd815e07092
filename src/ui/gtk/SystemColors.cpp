/*
 * GTKReadSystemColors copies seven style colours into one static array, and later lookups read
 * only that array, so a changed theme shows up after the next read. SystemColorGet has a numbering
 * of its own, for which it picks either an array entry or a fixed grey. Until a read finds a
 * style, the array entries are black.
 */
#include "ui/gtk/SystemColors.h"

#include <gtk/gtk.h>

namespace {

GdkColor gColors[7];

GdkColor Grey(uint16_t c) { return GdkColor{0, c, c, c}; }

// Divides by 257 without a division: 257 * 65281 is 2^24 + 1, so 0xDDDD (221 * 257) gives 221 and
// 0xFFFF gives 255.
uint32_t To8Bits(uint16_t c) { return (uint32_t)(((uint64_t)c * 65281u) >> 24); }

}  // namespace

void GTKReadSystemColors() {
  GtkStyle* style = gtk_rc_get_style_by_paths(gtk_settings_get_default(), "GtkWidget",
                                              "GtkWidget", GTK_TYPE_WIDGET);
  if (!style) return;
  gColors[0] = style->bg[GTK_STATE_SELECTED];
  gColors[1] = style->dark[GTK_STATE_NORMAL];
  gColors[2] = style->bg[GTK_STATE_NORMAL];
  gColors[3] = style->text[GTK_STATE_NORMAL];
  gColors[4] = style->base[GTK_STATE_NORMAL];
  gColors[5] = style->bg[GTK_STATE_ACTIVE];
  gColors[6] = style->fg[GTK_STATE_INSENSITIVE];
}

GdkColor GTKSystemColor(int32_t n) { return n >= 0 && n < 7 ? gColors[n] : GdkColor{0, 0, 0, 0}; }

void SystemColorGet(int32_t n, GdkColor* color48, uint32_t* color24) {
  static const uint16_t kDefaults[7] = {0, 0xDDDD, 0, 0xFFFF, 0xAAAA, 0xFFFF, 0xAAAA};
  // The style colour each system colour takes; -1 keeps the default.
  static const int32_t kFromStyle[7] = {1, 2, 3, -1, -1, 4, 5};
  GdkColor c = n >= 0 && n < 7 ? Grey(kDefaults[n]) : Grey(0);
  // The two numberings differ: n = 0 reads gColors[1] and n = 5 reads gColors[4], while 3 and 4
  // keep their greys.
  if (n >= 0 && n < 7 && kFromStyle[n] >= 0) c = GTKSystemColor(kFromStyle[n]);
  if (color48) *color48 = c;
  if (color24) *color24 = To8Bits(c.red) << 16 | To8Bits(c.green) << 8 | To8Bits(c.blue);
}
