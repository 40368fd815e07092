/*
 * Paints a window's background into a new offscreen pane and returns the pane wrapped as a
 * picture. The fill colour goes on first and the backdrop, if it has a drawable, over it. Without
 * a port the picture is returned unpainted.
 */
#include "graphics/pictures/SystemDrawWindow.h"

#include "builtins/system/SystemModule.h"
#include "graphics/port/DrawablePane.h"
#include "graphics/port/Graphics.h"
#include "graphics/pictures/Picture.h"

namespace {

// Spreads 8 bits over 16 so that both ends match: 255 becomes 65535 and 128 becomes 32896. The
// mask drops the higher components left by the shifts.
uint16_t Widen(uint32_t component) { return (uint16_t)((component & 255) * 257); }

}  // namespace

extern "C" RuntimeObject* SystemDrawWindow(RuntimeObject*, stringStorage*, int32_t width,
                                           int32_t height, int32_t, bool, bool, bool, bool,
                                           RuntimeObject* backDrop, bool stretchBackDrop,
                                           uint32_t fillColor) {
  if (width < 1) width = 1;
  if (height < 1) height = 1;
  // Points take the vertical value first, hence height before width.
  DrawablePane* pane = new DrawablePane(QN::Point{0, 0}, QN::Point{height, width}, 32);
  Graphics* port = pane->NewGraphics();
  if (port) {
    port->SetForeColor(RGBColor{Widen(fillColor >> 16), Widen(fillColor >> 8), Widen(fillColor)});
    port->FillRect(QN::Rect{0, 0, (int16_t)height, (int16_t)width});
    PictureObject* picture = reinterpret_cast<PictureObject*>(backDrop);
    Drawable* image = picture ? picture->drawable : nullptr;
    if (image) {
      int32_t w = 0, h = 0;
      image->GetSize(&w, &h);
      bool masked = picture->transparent != 0;
      if (stretchBackDrop) {
        port->DrawPicture(0, 0, width, height, image, 0, 0, w, h, masked);
      } else {
        // Source and destination get the same size, so nothing is scaled: a backdrop 100 wide in a
        // picture 80 wide shows its left 80 columns.
        int32_t shownWidth = w < width ? w : width, shownHeight = h < height ? h : height;
        port->DrawPicture(0, 0, shownWidth, shownHeight, image, 0, 0, shownWidth, shownHeight,
                          masked);
      }
    }
    DisposeGraphics(port);
  }
  return PictureNewWithDrawable(pane);
}

void RegisterSystemGraphicsMembers() {
  QN_PROVIDE(SystemDrawWindowMember, SystemDrawWindow);
}
