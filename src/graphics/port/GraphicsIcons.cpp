// GraphicsGTK: the four stock dialog icons, rendered once per process at
// dialog size and scaled for each drawing.
#include <gtk/gtk.h>

#include "graphics/port/GraphicsGTK.h"
#include "pane/PaneGdkMapping.h"

namespace {

const char* const kStockIcons[4] = {GTK_STOCK_DIALOG_ERROR, GTK_STOCK_DIALOG_INFO,
                                    GTK_STOCK_DIALOG_WARNING, GTK_STOCK_DIALOG_QUESTION};

// The icon of the kind, null when the theme has none. Drawing ports know
// no widget of their own, so the default style stands for the pane's.
GdkPixbuf* StockIcon(int32_t kind) {
  static GdkPixbuf* icons[4];
  if (!icons[kind]) {
    GtkStyle* style = gtk_widget_get_default_style();
    GtkIconSet* set = style ? gtk_style_lookup_icon_set(style, kStockIcons[kind]) : nullptr;
    if (set)
      icons[kind] = gtk_icon_set_render_icon(set, style, gtk_widget_get_default_direction(),
                                             GTK_STATE_NORMAL, GTK_ICON_SIZE_DIALOG, nullptr,
                                             nullptr);
  }
  return icons[kind];
}

}  // namespace

// The position is the pane's (its place in the window applies), not moved
// by the origin.
void GraphicsGTK::DrawIcon(int32_t kind, int32_t x, int32_t y, int32_t width, int32_t height) {
  if (kind < 0 || kind > 3 || width < 1 || height < 1) return;
  GdkDrawable* drawable = GetGdkDrawable();
  GdkGC* gc = drawable ? GetGC() : nullptr;
  if (!gc) return;
  GdkPixbuf* icon = StockIcon(kind);
  if (!icon) return;
  auto scaled =
      GObjectRef<GdkPixbuf>::Adopt(gdk_pixbuf_new(GDK_COLORSPACE_RGB, TRUE, 8, width, height));
  if (!scaled) return;
  gdk_pixbuf_scale(icon, scaled.Get(), 0, 0, width, height, 0, 0,
                   (double)width / gdk_pixbuf_get_width(icon),
                   (double)height / gdk_pixbuf_get_height(icon), GDK_INTERP_BILINEAR);
  QN::Rect at;
  QN::SetRect(&at, x, y, x, y);
  PaneMapRectToGdk(mPane, &at, false);
  gdk_draw_pixbuf(drawable, gc, scaled.Get(), 0, 0, at.left, at.top, width, height,
                  GDK_RGB_DITHER_NONE, 0, 0);
}
