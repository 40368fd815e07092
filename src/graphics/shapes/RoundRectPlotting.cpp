// The drawing port's rounded rectangles: GraphicsGTK draws them as shapes,
// so this member of the port is defined here, above the port, with the
// shapes it makes and plots.
#include "graphics/port/GraphicsGTK.h"
#include "graphics/shapes/Object2D.h"
#include "graphics/shapes/ShapePlotter.h"
#include "objects/core/ObjectRef.h"
#include "objects/classes/DefinitionConverter.h"
#include "pane/Pane.h"

// A rounded rectangle is plotted as a shape one pixel smaller than the
// rectangle, centred in it (placed by the rectangle as given, relative to
// the pane), in the fore colour.
void GraphicsGTK::PlotRoundRect(const QN::Rect& rect, int32_t cornerWidth, int32_t cornerHeight,
                                bool fill) {
  if (!mPane || !GetGdkDrawable()) return;
  QN::Rect r;
  MapRect(rect, false, &r);
  NormalizeRect(&r);
  int32_t w = r.right - r.left, h = r.bottom - r.top;
  if (w < 1 || h < 1) return;
  QN::Rect given = rect;
  NormalizeRect(&given);
  uint32_t colour = (uint32_t)(mForeColor.red / 257) << 16 |
                    (uint32_t)(mForeColor.green / 257) << 8 | (uint32_t)(mForeColor.blue / 257);
  ObjectRef made = ObjectRef::Adopt(DefinitionNewInstance(RoundRectShapeClassDefinition()));
  if (!made) return;
  RoundRectShapeObject* shape = made.As<RoundRectShapeObject>();
  Object2DObject* base = &shape->rect.base;
  base->x = given.left - mPane->Left() + (w - 1) / 2;
  base->y = given.top - mPane->Top() + (h - 1) / 2;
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
    base->borderWidth = mPenWidth;
    base->borderColor = colour;
  }
  PlotShapeAt(this, made.Get(), 0, 0);
}
