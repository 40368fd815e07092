// Shared by the shape tests: a turn of off-screen panes for the plotter's
// turned text and pictures that is plain enough to trust, and a picture
// whose turn shows.
#pragma once
#include <gtk/gtk.h>
#include <math.h>
#include <string.h>

#include "GraphicsTestSupport.h"
#include "graphics/port/DrawablePane.h"
#include "graphics/port/Graphics.h"
#include "graphics/pictures/Picture.h"
#include "objects/core/ObjectRef.h"

// A plain turn for the tests: each pixel of the destination from the
// nearest source pixel, turned about the centre; uncovered pixels white.
inline int32_t NearestTurn(DrawablePane* from, DrawablePane* to, double angle, int32_t) {
  GdkPixbuf* source = DrawablePaneGetPixbuf(from);
  int w = gdk_pixbuf_get_width(source), h = gdk_pixbuf_get_height(source);
  GdkPixbuf* out = gdk_pixbuf_new(GDK_COLORSPACE_RGB, TRUE, 8, w, h);
  gdk_pixbuf_fill(out, 0xFFFFFFFF);
  int ss = gdk_pixbuf_get_rowstride(source), os = gdk_pixbuf_get_rowstride(out);
  const guchar* in = gdk_pixbuf_get_pixels(source);
  guchar* o = gdk_pixbuf_get_pixels(out);
  double c = cos(angle), s = sin(angle), cx = w / 2.0, cy = h / 2.0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
      int sx = (int)floor(cx + c * dx + s * dy), sy = (int)floor(cy - s * dx + c * dy);
      if (sx < 0 || sy < 0 || sx >= w || sy >= h) continue;
      memcpy(o + y * os + x * 4, in + sy * ss + sx * 4, 3);
    }
  gdk_draw_pixbuf(to->Pixmap(), nullptr, out, 0, 0, 0, 0, w, h, GDK_RGB_DITHER_NONE, 0, 0);
  g_object_unref(out);
  to->DropCachedPixbuf();
  return 0;
}


// A 40 x 30 picture of four coloured quarters: red, green above, blue,
// yellow below.
inline ObjectRef QuarterPicture() {
  DrawablePane* pane = NewPane(40, 30);
  Graphics* g = GraphicsNewForPane(pane);
  const uint32_t colours[4] = {0xDD2222, 0x22AA22, 0x2244DD, 0xEEBB00};
  for (int i = 0; i < 4; ++i) {
    g->SetForeColor(RGBColor{(uint16_t)((colours[i] >> 16) * 257),
                             (uint16_t)((colours[i] >> 8 & 0xFF) * 257),
                             (uint16_t)((colours[i] & 0xFF) * 257)});
    int16_t left = (int16_t)(i % 2 * 20), top = (int16_t)(i / 2 * 15);
    g->FillRect(QN::Rect{top, left, (int16_t)(top + 15), (int16_t)(left + 20)});
  }
  DisposeGraphics(g);
  return ObjectRef::Adopt(PictureNewWithDrawable(pane));
}
