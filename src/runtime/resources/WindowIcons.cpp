#include "runtime/resources/WindowIcons.h"

#include <gtk/gtk.h>
#include <string.h>

GdkPixbuf* PixbufFromIconPixels(uint8_t width, uint8_t height, const uint8_t* rgba) {
  if (width == 0 || height == 0) return nullptr;
  GdkPixbuf* pixbuf = gdk_pixbuf_new(GDK_COLORSPACE_RGB, TRUE, 8, width, height);
  if (!pixbuf) return nullptr;
  // Rows of the pixbuf may be padded beyond width * 4 bytes.
  guchar* pixels = gdk_pixbuf_get_pixels(pixbuf);
  int stride = gdk_pixbuf_get_rowstride(pixbuf);
  for (int y = 0; y < height; ++y)
    memcpy(pixels + y * stride, rgba + (size_t)y * width * 4, (size_t)width * 4);
  return pixbuf;
}

void SetDefaultWindowIcons(GList* pixbufs) {
  if (!pixbufs || !gdk_display_get_default()) return;
  gtk_window_set_default_icon_list(pixbufs);
}
