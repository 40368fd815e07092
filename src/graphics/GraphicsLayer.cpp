#include "graphics/GraphicsLayer.h"

#include "graphics/GraphicsStartup.h"
#include "runtime/UpperLayers.h"

void RegisterGraphicsLayer() {
  GraphicsLayerHooks hooks = {};
  hooks.startup = GraphicsStartup;
  RegisterGraphicsLayerHooks(hooks);
}
