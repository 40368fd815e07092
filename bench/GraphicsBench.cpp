// The drawing port against raw GDK and Pango on the same off-screen
// pixmap: 100,000 filled rectangles, and 10,000 strings drawn at their
// baseline. The raw peer does what a careful caller of GDK does: one GC,
// its colour set once, one Pango layout with the port's own font
// description, the ascent measured once. Each round ends with a round trip
// to the X server, so that both sides pay for the requests they sent; the
// pixmaps are read back at the end and compared, so the drawing is used.
//
// Needs a display: xvfb-run -a build/bench/bench_graphics [rounds]
#include <gtk/gtk.h>
#include <stdio.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include "BenchClock.h"
#include "graphics/port/DrawablePane.h"
#include "graphics/fonts/FontMapping.h"
#include "graphics/port/GraphicsGTK.h"

namespace {

constexpr int kRects = 100000;
constexpr int kStrings = 10000;
constexpr int kSide = 400;

struct Box {
  int x, y, w, h;
};

std::vector<Box> MakeBoxes() {
  std::vector<Box> boxes;
  unsigned seed = 99;
  for (int i = 0; i < kRects; ++i) {
    seed = seed * 1103515245u + 12345u;
    int x = (int)(seed >> 8) % (kSide - 30), y = (int)(seed >> 16) % (kSide - 30);
    boxes.push_back({x, y, 1 + (int)(seed >> 4) % 29, 1 + (int)(seed >> 12) % 29});
  }
  return boxes;
}

void Sync() { gdk_display_sync(gdk_display_get_default()); }

void Report(const char* name, double ours, double peer) {
  printf("%-18s port %8.2f ms   raw GDK/Pango %8.2f ms\n", name, ours * 1e3, peer * 1e3);
  printf("ratio %s %.2f\n", name, ours / peer);
}

// The pixels of the pane as a checksum.
unsigned long Checksum(DrawablePane* pane) {
  GdkPixbuf* p = DrawablePaneGetPixbuf(pane);
  const guchar* bytes = gdk_pixbuf_get_pixels(p);
  unsigned long sum = 0;
  int size = gdk_pixbuf_get_rowstride(p) * gdk_pixbuf_get_height(p);
  for (int i = 0; i < size; ++i) sum = sum * 31 + bytes[i];
  return sum;
}

}  // namespace

int main(int argc, char** argv) {
  int rounds = argc > 1 ? atoi(argv[1]) : 5;
  if (!gtk_init_check(&argc, &argv)) {
    fprintf(stderr, "bench_graphics needs a display (run it under xvfb-run)\n");
    return 1;
  }
  std::vector<Box> boxes = MakeBoxes();
  std::vector<string> texts;
  std::vector<std::string> cTexts;
  for (int i = 0; i < 50; ++i) {
    char text[32];
    snprintf(text, sizeof text, "Row %d of the list", i * 37);
    cTexts.push_back(text);
    texts.push_back(string(text));
  }

  DrawablePane* oursPane = new DrawablePane(QN::Point{0, 0}, QN::Point{kSide, kSide}, 32);
  DrawablePane* peerPane = new DrawablePane(QN::Point{0, 0}, QN::Point{kSide, kSide}, 32);
  GraphicsGTK* port = static_cast<GraphicsGTK*>(GraphicsNewForPane(oursPane));
  port->SetForeColor(RGBColor{0x3333, 0x6666, 0x9999});
  port->SetTextFont(string("System"));
  port->SetTextSize(12);

  // The peer: the other pane's pixmap and GC, its colour set once; one
  // layout with the same font description as the port's.
  GdkDrawable* pixmap = peerPane->Pixmap();
  GdkGC* gc = peerPane->GetGC();
  GdkColor colour = {0, 0x3333, 0x6666, 0x9999};
  gdk_colormap_alloc_color(gdk_drawable_get_colormap(pixmap), &colour, FALSE, TRUE);
  gdk_gc_set_foreground(gc, &colour);
  PangoContext* context = gdk_pango_context_get();
  PangoLayout* layout = pango_layout_new(context);
  FontSpec font;
  font.name = string("System");
  font.size = 12;
  PangoFontDescription* description = GTKMakeFontDescription(font);
  pango_layout_set_font_description(layout, description);
  int32_t ascent = port->TextAscent();

  double oursRects, peerRects;
  BenchBestTimes(
      rounds,
      [&] {
        for (const Box& b : boxes) {
          QN::Rect r = {(int16_t)b.y, (int16_t)b.x, (int16_t)(b.y + b.h), (int16_t)(b.x + b.w)};
          port->FillRect(r);
        }
        Sync();
      },
      [&] {
        for (const Box& b : boxes) gdk_draw_rectangle(pixmap, gc, TRUE, b.x, b.y, b.w, b.h);
        Sync();
      },
      &oursRects, &peerRects);
  Report("graphics_fillrect", oursRects, peerRects);

  double oursText, peerText;
  BenchBestTimes(
      rounds,
      [&] {
        for (int i = 0; i < kStrings; ++i)
          port->DrawString(texts[i % texts.size()], (i * 7) % 200, 20 + (i * 13) % 360);
        Sync();
      },
      [&] {
        for (int i = 0; i < kStrings; ++i) {
          pango_layout_set_text(layout, cTexts[i % cTexts.size()].c_str(), -1);
          gdk_draw_layout(pixmap, gc, (i * 7) % 200, 20 + (i * 13) % 360 - ascent, layout);
        }
        Sync();
      },
      &oursText, &peerText);
  Report("graphics_text", oursText, peerText);

  unsigned long a = Checksum(oursPane), b = Checksum(peerPane);
  printf("same pixels: %s\n", a == b ? "yes" : "NO");
  pango_font_description_free(description);
  g_object_unref(layout);
  g_object_unref(context);
  DisposeGraphics(port);
  DrawableRelease(oursPane);
  DrawableRelease(peerPane);
  return a == b ? 0 : 1;
}
