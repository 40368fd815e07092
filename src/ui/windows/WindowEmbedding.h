// Embedding a ContainerControl window into a host window, a control of one
// (its Left and Top added), or a page of a tab or page panel. Width and
// height -1 keep the window's own size.
#pragma once
#include <stdint.h>

#include "objects/core/RuntimeObject.h"
#include "support/memory/Toolbox.h"
#include "ui/controlbase/WindowRecord.h"

extern "C" {
void EmbedWithin(RuntimeObject* window, RuntimeObject* host, int32_t left, int32_t top,
                 int32_t width, int32_t height);
void EmbedWithinControl(RuntimeObject* window, RuntimeObject* control, int32_t left, int32_t top,
                        int32_t width, int32_t height);
void EmbedWithinPanel(RuntimeObject* window, RuntimeObject* panel, int32_t panelIndex,
                      int32_t left, int32_t top, int32_t width, int32_t height);
}
