/*
 * Plots a rounded rectangle by turning it into a list of points, which is then filled as a polygon
 * or stroked as a border. RoundRectPlotOutline computes the points around the shape's centre. A
 * thin border is drawn with pen lines, while a thick one becomes a filled band between two
 * outlines offset outwards and inwards. The port's state is saved before and restored after, so
 * pen and colour changes do not leak to the caller.
 */
#include "graphics/RoundRectPlot.h"

#include <math.h>

#include "graphics/Graphics.h"
#include "graphics/GraphicsState.h"
#include "objects/arrays/RuntimeArray.h"
#include "pane/Pane.h"

namespace {

const double kPi = 3.14159265358979323846;

// Multiplying by 257 repeats the byte in both halves of the 16-bit value: 0x80 becomes 0x8080 and
// 0xFF becomes 0xFFFF, so full intensity stays full.
RGBColor Colour16(uint32_t rgb) {
  return RGBColor{(uint16_t)((rgb >> 16 & 0xFF) * 257), (uint16_t)((rgb >> 8 & 0xFF) * 257),
                  (uint16_t)((rgb & 0xFF) * 257)};
}

// Draws the points as a polygon; nearest integers, or truncated for the
// points of a thick border's band.
void DrawPoints(Graphics* port, const std::vector<PlotPoint>& points, bool truncate) {
  // Coordinates start at index 1, x before y, and slot 0 is not used. The last y of n points lands
  // at index 2n, the bound passed here.
  RuntimeArray* array = CreateArray(1, kArrayKindInt32, (int32_t)(2 * points.size()));
  if (!array) return;
  int32_t* values = static_cast<int32_t*>(array->data);
  for (size_t i = 0; i < points.size(); ++i) {
    double dx = truncate ? 0 : 0.5;
    values[1 + 2 * i] = (int32_t)(points[i].x + dx);
    values[2 + 2 * i] = (int32_t)(points[i].y + dx);
  }
  port->DrawPolygon(array, true);
  RuntimeUnlockArray(array);
}

struct Line {
  PlotPoint start, direction;
};

// Each edge moved by d along its normal; a vertex is where the lines of
// the two edges that meet there cross (parallel lines: the end of the
// second edge).
std::vector<PlotPoint> ClosedOffset(const std::vector<PlotPoint>& p, double d) {
  size_t n = p.size();
  std::vector<Line> edges(n);
  for (size_t i = 0; i < n; ++i) {
    const PlotPoint& a = p[i];
    const PlotPoint& b = p[(i + 1) % n];
    double dx = b.x - a.x, dy = b.y - a.y, length = sqrt(dx * dx + dy * dy);
    // For the outline's direction of travel a positive d moves outwards. The bottom edge from (50,
    // 20) to (-50, 20) with d = 2 gets the shift (0, 2). An edge of no length is not moved, which
    // also avoids dividing by zero.
    double nx = length > 0 ? dy / length * d : 0, ny = length > 0 ? -dx / length * d : 0;
    edges[i] = Line{{a.x + nx, a.y + ny}, {dx, dy}};
  }
  std::vector<PlotPoint> out(n);
  for (size_t i = 0; i < n; ++i) {
    const Line& before = edges[(i + n - 1) % n];
    const Line& current = edges[i];
    double cross = before.direction.x * current.direction.y -
                   before.direction.y * current.direction.x;
    // Near-parallel edges would make the division below blow up; an edge of no length ends up here
    // as well.
    if (fabs(cross) <= 1e-10) {
      out[i] = {current.start.x + current.direction.x, current.start.y + current.direction.y};
      continue;
    }
    double ex = current.start.x - before.start.x, ey = current.start.y - before.start.y;
    // t is how far along the previous edge the crossing lies. For a 100 x 40 rectangle with d = 2,
    // the lines from (52, -20) down and (50, 22) leftwards give cross = 4000 and t = 1.05, so the
    // corner is (52, 22).
    double t = (ex * current.direction.y - ey * current.direction.x) / cross;
    out[i] = {before.start.x + t * before.direction.x, before.start.y + t * before.direction.y};
  }
  return out;
}

void Stroke(Graphics* port, const std::vector<PlotPoint>& points, double width) {
  Pane* pane = port->GetPane();
  // The pen calls below get the pane's position added to each point, whereas DrawPoints passes its
  // points relative to the pane.
  int32_t left = pane ? pane->Left() : 0, top = pane ? pane->Top() : 0;
  if (width < 1.5) {
    const PlotPoint& last = points.back();
    // Starting at the last point makes the first LineTo close the outline.
    port->MoveTo((int32_t)(last.x + 0.5) + left, (int32_t)(last.y + 0.5) + top);
    for (const PlotPoint& p : points)
      port->LineTo((int32_t)(p.x + 0.5) + left, (int32_t)(p.y + 0.5) + top);
    return;
  }
  std::vector<PlotPoint> outer = ClosedOffset(points, width / 2);
  std::vector<PlotPoint> inner = ClosedOffset(points, -width / 2);
  size_t n = points.size();
  // One polygon forms the ring: round the inner outline, across to the outer one, and back round
  // it in the opposite direction. The polygon's closing edge retraces the crossing, so the middle
  // stays open. Four points give a band of 10.
  std::vector<PlotPoint> band;
  band.reserve(2 * n + 2);
  for (size_t i = 0; i < n; ++i) band.push_back(inner[i]);
  band.push_back(inner[0]);
  band.push_back(outer[0]);
  for (size_t i = n - 1; i >= 1; --i) band.push_back(outer[i]);
  band.push_back(outer[0]);
  DrawPoints(port, band, true);
}

}  // namespace

std::vector<PlotPoint> RoundRectPlotOutline(const RoundRectPlotShape& s) {
  double w = s.width, h = s.height;
  std::vector<PlotPoint> points;
  if (s.cornerWidth <= 0 || s.cornerHeight <= 0) {
    points = {{w / 2, h / 2}, {-w / 2, h / 2}, {-w / 2, -h / 2}, {w / 2, -h / 2}};
  } else {
    // Corner sizes are full ellipse diameters. Keeping them 0.01 below the side leaves each
    // straight edge a small length, so it still has a direction to offset.
    double cw = s.cornerWidth > w - 0.01 ? w - 0.01 : s.cornerWidth;
    double ch = s.cornerHeight > h - 0.01 ? h - 0.01 : s.cornerHeight;
    double f = s.borderWidth >= 2 ? s.borderWidth / 2 : 1;
    // Larger corners and thicker borders get more segments. Corners of 16 x 16 with a border of 1
    // give 6, rounded up to n = 2 for each quarter: steps of 45 degrees and 12 points in all.
    int32_t segments = (int32_t)((cw + ch) * f * 0.2);
    if (segments < 4) segments = 4;
    if (segments > 1024) segments = 1024;
    int32_t n = (segments + 3) / 4;
    double step = 2 * kPi / (4 * n), dx = (w - cw) / 2, dy = (h - ch) / 2;
    const PlotPoint centres[4] = {{dx, dy}, {-dx, dy}, {-dx, -dy}, {dx, -dy}};
    double angle = 0;
    for (const PlotPoint& c : centres) {
      for (int32_t j = 0; j <= n; ++j) {
        points.push_back({c.x + cw / 2 * cos(angle), c.y + ch / 2 * sin(angle)});
        // No step follows a corner's last point, so the next corner begins at the angle where this
        // one ended.
        if (j < n) angle += step;
      }
    }
  }
  for (PlotPoint& p : points) {
    p.x += s.x;
    p.y += s.y;
  }
  return points;
}

void RoundRectPlot(Graphics* port, const RoundRectPlotShape& shape) {
  if (!port) return;
  GraphicsStateRecord state;
  GraphicsStateSave(&state, port);
  port->SetPenSize(1, 1);
  std::vector<PlotPoint> points = RoundRectPlotOutline(shape);
  // This flag forces both the fill and the border whatever their fractions, but a border still
  // needs a width above 0.
  bool always = port->IsSecondFlagSet();
  if (shape.fill >= 0.5 || always) {
    port->SetForeColor(Colour16(shape.fillColor));
    DrawPoints(port, points, false);
  }
  if ((shape.border >= 0.5 || always) && shape.borderWidth > 0) {
    port->SetForeColor(Colour16(shape.borderColor));
    Stroke(port, points, shape.borderWidth);
  }
  GraphicsStateRestore(&state);
}
