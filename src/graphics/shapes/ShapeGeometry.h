// The geometry of the 2D shapes: point lists, the local frame of a shape,
// hit tests and the outlines the shape plotter draws. Shapes know nothing
// of drawing ports; the plotter asks here for outlines.
#pragma once
#include <stdint.h>

#include "graphics/shapes/Object2D.h"

// A growable list of points. Appending grows the capacity by the growth
// increment (by the capacity when that is 0), at least by 16 points.
struct ShapePointList {
  uint32_t growth = 16;
  ShapePoint* points = nullptr;
  uint32_t count = 0;
  uint32_t capacity = 0;

  ShapePointList() = default;
  ~ShapePointList();
  ShapePointList(const ShapePointList&) = delete;
  ShapePointList& operator=(const ShapePointList&) = delete;

  void Clear() { count = 0; }
  // False when the memory for it cannot be had (the point is then lost).
  bool Append(double x, double y);
  // Writing at or past the count raises the count to index + 1.
  bool Set(uint32_t index, double x, double y);
  ShapePoint& operator[](uint32_t i) { return points[i]; }
  const ShapePoint& operator[](uint32_t i) const { return points[i]; }
};

// Allocates exactly capacity points, keeping min(count, capacity).
bool ShapePointArraySetCapacity(ShapePointList* list, uint32_t capacity);

// From the shape's local frame to port coordinates (rotation when above
// 1e-5 either side, then scale, then the origin), in place.
void Object2DToWorld(RuntimeObject* shape, ShapePointList* list);
// One port point into the shape's local frame.
ShapePoint Object2DToLocal(RuntimeObject* shape, double x, double y);

// The hit test of the shape's kind; points on an edge are outside.
bool Object2DContains(RuntimeObject* shape, double x, double y);

// Outlines in port coordinates; the list's content is replaced.
void RectShapeOutline(RuntimeObject* shape, ShapePointList* list);
void RoundRectShapeOutline(RuntimeObject* shape, ShapePointList* list);
void OvalShapeOutline(RuntimeObject* shape, ShapePointList* list);
// The arc's points, then its centre.
void ArcShapeOutline(RuntimeObject* shape, ShapePointList* list);
// The curve's points, then the midpoint of its start and end.
void CurveShapeOutline(RuntimeObject* shape, ShapePointList* list);
// The figure's curves joined into one closed outline.
void FigureShapeOutline(RuntimeObject* shape, ShapePointList* list);
