/*
 * Converts icon records to pixbufs and hands them to GTK as the default window icons.
 * SetDefaultWindowIcons stores the records and tries to apply them at once; without a display they
 * stay stored until ApplyDefaultWindowIcons is called again.
 */
#include "runtime/resources/WindowIcons.h"

#include <gtk/gtk.h>
#include <string.h>

#include <utility>

#include "runtime/core/RuntimeMain.h"
#include "support/platform/GLibOwners.h"

GObjectRef<GdkPixbuf> PixbufFromIconPixels(uint8_t width, uint8_t height, const uint8_t* rgba) {
  if (width == 0 || height == 0) return nullptr;
  auto pixbuf =
      GObjectRef<GdkPixbuf>::Adopt(gdk_pixbuf_new(GDK_COLORSPACE_RGB, TRUE, 8, width, height));
  if (!pixbuf) return nullptr;
  // Rows of the pixbuf may be padded beyond width * 4 bytes.
  guchar* pixels = gdk_pixbuf_get_pixels(pixbuf.Get());
  int stride = gdk_pixbuf_get_rowstride(pixbuf.Get());
  for (int y = 0; y < height; ++y)
    memcpy(pixels + y * stride, rgba + (size_t)y * width * 4, (size_t)width * 4);
  return pixbuf;
}

namespace {
// Allocated once and not deleted, so the list stays valid during static destruction.
std::vector<WindowIconPixels>& KeptIcons() {
  static std::vector<WindowIconPixels>* icons = new std::vector<WindowIconPixels>;
  return *icons;
}
}  // namespace

void SetDefaultWindowIcons(std::vector<WindowIconPixels> icons) {
  KeptIcons() = std::move(icons);
  ApplyDefaultWindowIcons();
}

void ApplyDefaultWindowIcons() {
  std::vector<WindowIconPixels>& icons = KeptIcons();
  if (icons.empty() || !RuntimeHasDisplay()) return;
  std::vector<GObjectRef<GdkPixbuf>> pixbufs;
  for (const WindowIconPixels& icon : icons) {
    GObjectRef<GdkPixbuf> pixbuf = PixbufFromIconPixels(icon.width, icon.height, icon.rgba.data());
    if (pixbuf) pixbufs.push_back(std::move(pixbuf));
  }
  // The pixels have been copied into the pixbufs, so the records can go; a later call then finds
  // nothing to apply.
  icons.clear();
  if (pixbufs.empty()) return;
  // The list only lends the pixbufs: GTK takes references of its own.
  GListPtr list;
  // Releasing before prepending keeps the owner from freeing nodes still in use. Prepending
  // reverses the order of the icons.
  for (const GObjectRef<GdkPixbuf>& pixbuf : pixbufs)
    list.reset(g_list_prepend(list.release(), pixbuf.Get()));
  gtk_window_set_default_icon_list(list.get());
}
