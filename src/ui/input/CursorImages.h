// The nine built-in cursor shapes (open and closed hand, pointing finger,
// the four two-headed arrows, the two splitters) in the 68-byte cursor
// image format, by the _Cursors module's cursor number.
#pragma once
#include <stdint.h>

#include "ui/gtk/GTKCursor.h"

// False for a number without a built-in image.
bool CursorImageBuild(int32_t number, uint8_t image[kCursorImageSize]);
