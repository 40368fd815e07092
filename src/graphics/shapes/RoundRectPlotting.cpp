// Rounded rectangles: the port has no such primitive; DrawRoundRect and
// FillRoundRect plot them as shapes, so that their corners match the
// RoundRectShape's.
#include "graphics/port/Graphics.h"
#include "graphics/shapes/Object2D.h"
#include "graphics/shapes/ShapePlotter.h"
#include "objects/core/ObjectRef.h"
#include "objects/classes/DefinitionConverter.h"
#include "pane/Pane.h"

// A rounded rectangle is plotted as a shape one pixel smaller than the
// rectangle, centred in it (placed by the rectangle as given, relative to
// the pane), in the fore colour. A port without a pane draws nothing.
void PlotRoundRect(Graphics* port, const QN::Rect& rect, int32_t cornerWidth,
                   int32_t cornerHeight, bool fill) {
  Pane* pane = port ? port->GetPane() : nullptr;
  if (!pane) return;
  QN::Rect given = rect;
  NormalizeRect(&given);
  int32_t w = given.right - given.left, h = given.bottom - given.top;
  if (w < 1 || h < 1) return;
  const RGBColor& fore = port->ForeColor();
  uint32_t colour = (uint32_t)(fore.red / 257) << 16 | (uint32_t)(fore.green / 257) << 8 |
                    (uint32_t)(fore.blue / 257);
  ObjectRef made = ObjectRef::Adopt(DefinitionNewInstance(RoundRectShapeClassDefinition()));
  if (!made) return;
  RoundRectShapeObject* shape = made.As<RoundRectShapeObject>();
  Object2DObject* base = &shape->rect.base;
  base->x = given.left - pane->Left() + (w - 1) / 2;
  base->y = given.top - pane->Top() + (h - 1) / 2;
  shape->rect.width = w - 1;
  shape->rect.height = h - 1;
  shape->cornerWidth = cornerWidth;
  shape->cornerHeight = cornerHeight;
  if (fill) {
    base->fill = 1;
    base->border = 0;
    base->borderWidth = 0;
    base->fillColor = colour;
  } else {
    base->fill = 0;
    base->border = 1;
    base->borderWidth = port->PenWidth();
    base->borderColor = colour;
  }
  PlotShapeAt(port, made.Get(), 0, 0);
}
