// Rotating the pixels of one off-screen pane into another of the same size
// by any angle: three shear passes (rows, columns, rows) whose fractional
// shifts blend each pixel with its neighbour by area, so that edges stay
// smooth. Quarter turns are exact.
//
// Pixels are the 32-bit RGBA pixels of the panes' cached pixbufs, read as
// little-endian words: red, green and blue are the three low bytes and are
// treated alike, alpha the high byte. kRotateFill (white, alpha 0) is what
// uncovered areas become with kRotateClearUncovered. Strides are in bytes.
#pragma once
#include <stdint.h>

class DrawablePane;

enum : uint32_t { kRotateFill = 0x00FFFFFFu };

enum : int32_t {
  // The areas that a shear uncovers become kRotateFill.
  kRotateClearUncovered = 1,
  // The first and last pixel of each line blend with the line's own edge
  // pixel instead of with kRotateFill.
  kRotateBlendWithEdge = 2,
};

// Rotates the source pane's pixels by angle (radians, clockwise on the
// screen) into the destination pane, whose pixmap receives the result and
// whose cached pixbuf holds it (alpha included). Both must be given and
// differ (else a failure report, and nothing happens). Answers 0 when the
// angle is a whole number of quarter turns (within 0.0001), else the last
// shear pass's result.
int32_t PixMapRotate(DrawablePane* source, DrawablePane* destination, double angle,
                     int32_t flags);

// The rotation in memory: the source buffer is used as work space and is
// overwritten; the destination receives the rotated pixels. Both hold
// width x height pixels; answers as PixMapRotate.
int32_t RotateBuffer(uint32_t* source, int32_t sourceStride, uint32_t* destination,
                     int32_t destinationStride, int32_t width, int32_t height, double angle,
                     int32_t flags);

// One shear pass: row r moves right by (r - height / 2) * factor pixels,
// column c of ShearColumns down by (c - width / 2) * factor. Pixels that
// leave the buffer are dropped. Answers the number of lines sheared.
int32_t ShearRows(const uint32_t* source, int32_t sourceStride, uint32_t* destination,
                  int32_t destinationStride, int32_t width, int32_t height, double factor,
                  int32_t flags);
int32_t ShearColumns(const uint32_t* source, int32_t sourceStride, uint32_t* destination,
                     int32_t destinationStride, int32_t width, int32_t height, double factor,
                     int32_t flags);

// Copies rows: the whole block at once when the strides are equal, else
// each row up to the shorter stride.
void CopyPixelRows(const uint32_t* source, int32_t sourceStride, uint32_t* destination,
                   int32_t destinationStride, int32_t rows);
