// Placeholder until the graphics subsystem: nothing to set up yet.
#include "graphics/GraphicsStartup.h"

void GraphicsStartup() {}
