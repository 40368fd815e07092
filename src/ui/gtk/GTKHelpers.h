// Small routines of the GTK layer.
#pragma once
#include <stdint.h>

#include "support/platform/GtkForward.h"
#include "support/strings/String.h"

// The square of the distance of (px, py) from the line through (x1, y1)
// and (x2, y2); for two equal points, from that point.
int32_t PointLineDistanceSquared(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t px,
                                 int32_t py);
// The "CLIPBOARD" selection (fetched once), and a selection by name (null
// when its atom cannot be made); both null without a display.
GtkClipboard* GTKGetClipboard();
GtkClipboard* GTKGetNamedClipboard(const string& name);
