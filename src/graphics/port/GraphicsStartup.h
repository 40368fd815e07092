// The process-wide state of the drawing ports, set once at start-up: the
// default text font of controls, the default ellipsis, and the six
// interface colours.
#pragma once
#include <stdint.h>

#include "graphics/fonts/FontSpec.h"
#include "graphics/port/Graphics.h"

void GraphicsStartup();

// "System", size 10, no style.
const FontSpec& GraphicsDefaultControlFont();
// "..."
const string& GraphicsDefaultEllipsis();
// Interface colour 0 to 5 (as GraphicsStartup filled the table); black for
// any other index.
RGBColor GraphicsInterfaceColor(int32_t index);
// The appearance switch (off at start) that the bevel button, the message
// dialog and the combo box read too; the colour table follows it at the
// next GraphicsStartup.
bool GraphicsAppearanceSwitch();
void GraphicsSetAppearanceSwitch(bool on);
