/*
 * Connects the graphics code to the layers that may not include it, by filling tables of function
 * pointers and handing them over. The runtime gets its start-up hook, panes get the port
 * operations they need, and the resource makers and the shape plotter's rotation are set one by
 * one. Small adapters cover the cases where a port method does not fit the hook's form.
 */
#include "graphics/GraphicsLayer.h"

#include "graphics/port/GraphicsGTK.h"
#include "graphics/port/GraphicsStartup.h"
#include "graphics/port/GraphicsState.h"
#include "graphics/pictures/Picture.h"
#include "graphics/port/PixMapRotate.h"
#include "graphics/pictures/RuntimeGraphics.h"
#include "graphics/shapes/ShapePlotter.h"
#include "graphics/pictures/SystemDrawWindow.h"
#include "graphics/sound/Sound.h"
#include "graphics/sound/SoundDevice.h"
#include "pane/PanePorts.h"
#include "runtime/core/UpperLayers.h"
#include "runtime/resources/ResourceManager.h"

namespace {

void SetPortFont(Graphics* port, const string& name, int32_t size, int32_t style) {
  port->SetTextFont(name);
  port->SetTextSize(size);
  port->SetTextStyle(style);
}

// The clip in port coordinates, as SetClipRect takes it back.
bool GetPortClip(Graphics* port, QN::Rect* clip) {
  // Only a GraphicsGTK port can report a clip; for another port, a null one or one without a clip,
  // the result is false and clip is untouched.
  GraphicsGTK* gtk = dynamic_cast<GraphicsGTK*>(port);
  if (!gtk || !gtk->HasClip()) return false;
  *clip = *gtk->ClipRect();
  // The stored rectangle lacks the origin: with an origin of 5, a stored left edge of 10 is
  // reported as 15.
  QN::OffsetRect(clip, port->OriginX(), port->OriginY());
  return true;
}

}  // namespace

void RegisterGraphicsLayer() {
  GraphicsLayerHooks hooks = {};
  hooks.startup = GraphicsStartup;
  RegisterGraphicsLayerHooks(hooks);
  RegisterSystemGraphicsMembers();

  // Zeroed first, so that a hook not set below is null.
  PanePortHooks ports = {};
  ports.newForPane = GraphicsNewForPane;
  ports.dispose = DisposeGraphics;
  ports.setFont = SetPortFont;
  ports.getClip = GetPortClip;
  ports.setClip = GraphicsSetClipRect;
  ports.clearRect = [](Graphics* port, const QN::Rect& rect) { port->ClearRect(rect); };
  ports.setOrigin = [](Graphics* port, int32_t x, int32_t y) { port->SetOrigin(x, y); };
  // No drawing object is ever left pending on this platform.
  ports.releasePendingDrawing = [] {};
  ports.paneOfGraphicsObject = GraphicsObjectPane;
  RegisterPanePortHooks(ports);

  SetPictureResourceMaker(PictureFromBMP);
  SetSoundResourceMaker(SoundNewFromPath);
  ShapePlotterSetRotation(PixMapRotate);
  SoundDevicesInitFromEnvironment();
}
