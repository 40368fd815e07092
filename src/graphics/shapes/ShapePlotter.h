// The shape plotter: draws the 2D shapes into one drawing port as filled
// polygons, pen lines, ellipses, text and pictures; thick borders become
// polygons of their own (bands centred on the outline), rotated text and
// pictures are turned on off-screen panes first. A plotter is made for one
// drawing request and holds the port, not owned.
#pragma once
#include <stdint.h>

#include "graphics/shapes/ShapeGeometry.h"
#include "support/memory/Toolbox.h"

class Graphics;
class DrawablePane;

class ShapePlotter {
 public:
  explicit ShapePlotter(Graphics* port) : mPort(port) {}
  virtual ~ShapePlotter() {}

  // Plots one shape by its kind, the port's drawing state saved and
  // restored around it; groups plot their items down to depth levels.
  virtual void PlotObject(RuntimeObject* shape, int32_t depth);
  // Plots the shape moved by (dx, dy), then moves it back.
  virtual void PlotObjectAt(RuntimeObject* shape, double dx, double dy);
  // Arcs (pie slices) and curves: the border leaves out the closing lines.
  virtual void PlotOpenOutline(RuntimeObject* shape);
  virtual void PlotOval(RuntimeObject* shape);
  // The closed outline of a rectangle, rounded rectangle, oval or arc.
  virtual void PlotClosedShape(RuntimeObject* shape);
  virtual void PlotString(RuntimeObject* shape);
  virtual void PlotPixmap(RuntimeObject* shape);
  virtual void PlotFigure(RuntimeObject* shape);
  // Fills and strokes a closed list of points (port coordinates).
  virtual void PlotPolygon(RuntimeObject* shape, const ShapePointList& points);

 private:
  void PlotRotatedString(RuntimeObject* shape, double rotation);
  void PlotRotatedPixmap(RuntimeObject* shape, int32_t left, int32_t top, int32_t width,
                         int32_t height, const int32_t source[4]);
  bool HasPane();
  int32_t PaneLeft() const;
  int32_t PaneTop() const;

  Graphics* mPort;
  bool mReported = false;
};

// One drawing request: a plotter on the port plots the shape (DrawObject
// with depth 128), or plots it moved by (dx, dy) (DrawObject at x, y).
void PlotShape(Graphics* port, RuntimeObject* shape, int32_t depth);
void PlotShapeAt(Graphics* port, RuntimeObject* shape, double dx, double dy);

// Graphics.DrawRoundRect and FillRoundRect: the rectangle (port
// coordinates) plotted as a RoundRectShape, outlined with the pen or
// filled, in the fore colour.
void PlotRoundRect(Graphics* port, const QN::Rect& rect, int32_t cornerWidth,
                   int32_t cornerHeight, bool fill);

// How the plotter turns the pixels of one square off-screen pane into
// another of the same size about its centre: by the angle in radians in
// the shapes' own sense (a positive angle turns clockwise on screen, as
// Rotation turns outlines, so a picture and its border agree); flags bit 0
// clears what the turn uncovers, bit 1 blends line ends with the edge
// pixels. Until one is set, turned text and pictures are not drawn.
typedef int32_t (*ShapeRotateRoutine)(DrawablePane* source, DrawablePane* destination,
                                      double angle, int32_t flags);
void ShapePlotterSetRotation(ShapeRotateRoutine rotate);
