// Rounded rectangles as the port draws them: the outline of a rounded
// rectangle shape, plotted as a filled polygon or a stroked border, in the
// way the 2D shapes are plotted. Only what the port's DrawRoundRect and
// FillRoundRect need of the shape plotter.
#pragma once
#include <stdint.h>

#include <vector>

class Graphics;

struct RoundRectPlotShape {
  double x, y;  // the centre, relative to the port's pane
  double width, height;
  double cornerWidth, cornerHeight;
  double fill, border;  // fractions: at least 0.5 fills or strokes
  double borderWidth;
  uint32_t fillColor, borderColor;  // 0xRRGGBB
};

struct PlotPoint {
  double x, y;
};

// The outline, starting on the right edge and running through the four
// corner arcs (a plain rectangle when a corner size is not above 0).
std::vector<PlotPoint> RoundRectPlotOutline(const RoundRectPlotShape& shape);
// Fills and strokes the shape on the port, its drawing state saved and
// restored around it.
void RoundRectPlot(Graphics* port, const RoundRectPlotShape& shape);
