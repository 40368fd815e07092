// What the shape plotter's files share: colours, the fill and border
// rules, polygons handed to the port, and the bands that thick borders
// are drawn as.
#pragma once
#include <stdint.h>

#include <vector>

#include "graphics/port/Graphics.h"
#include "graphics/shapes/ShapeGeometry.h"

// 0xRRGGBB as the port's three 16-bit components (c * 257).
RGBColor ShapeColour(uint32_t rgb);
// Filled when Fill is at least 50 % (or the port always fills); stroked
// when Border is and the border has a width.
bool ShapeFills(Graphics* port, RuntimeObject* shape);
bool ShapeStrokes(Graphics* port, RuntimeObject* shape);

// A filled polygon of the points (relative to the port's pane): rounded
// to the nearest pixel, or truncated for the points of a band.
void DrawShapePoints(Graphics* port, const ShapePoint* points, uint32_t count, bool truncate);

// The band of half-width h around a closed polygon: the inner ring, closed,
// then the outer ring backwards, closed (2n + 2 points).
std::vector<ShapePoint> ClosedBand(const ShapePoint* points, uint32_t count, double h);
// The band around an open outline whose last point is the centre of an
// arc or the midpoint of a curve's chord (not part of the band): for an
// arc the band's ends lie on the two radii.
std::vector<ShapePoint> OpenBand(const ShapePoint* points, uint32_t count, double h, bool arc);
