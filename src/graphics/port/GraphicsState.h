// Saving and restoring what drawing code changes on a port it was handed:
// the clip (around every paint), and the drawing state (around the
// plotting of a shape and a canvas's paint). Also the origin of a port that
// draws for a pane in the pane's own coordinates.
#pragma once
#include <stdint.h>

#include "graphics/port/Graphics.h"

struct GraphicsClipRecord {
  Graphics* port;
  QN::Rect* clip;  // owned copy in pane coordinates, or null: no clip
};
void SaveGraphicsClip(GraphicsClipRecord* record, Graphics* port);
// Puts the saved clip back (or removes the clip) and frees the copy. The
// same pane area is clipped again even when the origin moved meanwhile.
void RestoreGraphicsClip(GraphicsClipRecord* record);
// With a rectangle (port coordinates): SetClipRect; without: removes the
// GDK clipping and the held rectangle.
void GraphicsSetClipRect(Graphics* port, const QN::Rect* rect);

struct GraphicsStateRecord {
  Graphics* port;
  bool valid;
  RGBColor foreColor;
  int32_t penWidth, penHeight, penMode;
  int32_t originX, originY;
  string textFont;
  int32_t textSize, textStyle;
  float scale;
};
// Without a port the record stays invalid.
void GraphicsStateSave(GraphicsStateRecord* record, Graphics* port);
// Only a valid record with a port: fore colour, origin, pen mode, pen size,
// font, size, style through the port's operations, the scale written back;
// the record becomes invalid.
void GraphicsStateRestore(GraphicsStateRecord* record);

// The origin becomes minus the pane's left and top, so that the port draws
// in the pane's own coordinates; a window's port gets 0, 0.
void SetPortOriginForPane(Graphics* port, Pane* pane);
