// Embedding a ContainerControl window into a host window, a control of one
// (its Left and Top added), or a page of a tab or page panel. Width and
// height -1 keep the window's own size.
#pragma once
#include <stdint.h>

#include <vector>

#include "objects/core/ObjectRef.h"
#include "objects/core/RuntimeObject.h"
#include "support/memory/Toolbox.h"
#include "ui/controlbase/WindowRecord.h"

// The windows that hear a key delivered to the window: the window itself,
// then, each after the window it is embedded in, the windows embedded in
// it that its delivery serves (servedByHost), at any depth; each held, and
// listed once.
void WindowCollectEventTargets(RuntimeObject* window, std::vector<ObjectRef>* out);

extern "C" {
void EmbedWithin(RuntimeObject* window, RuntimeObject* host, int32_t left, int32_t top,
                 int32_t width, int32_t height);
void EmbedWithinControl(RuntimeObject* window, RuntimeObject* control, int32_t left, int32_t top,
                        int32_t width, int32_t height);
void EmbedWithinPanel(RuntimeObject* window, RuntimeObject* panel, int32_t panelIndex,
                      int32_t left, int32_t top, int32_t width, int32_t height);
}
