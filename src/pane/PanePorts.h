// The drawing port as panes see it. Ports (Graphics, the graphics layer)
// sit above the pane layer, so the graphics layer registers what panes need
// of them at start-up; until it does, a pane gets no port and draws nothing.
// Every member of a registered table must be set.
#pragma once
#include <stdint.h>

#include "objects/core/RuntimeObject.h"
#include "support/strings/String.h"
#include "support/memory/Toolbox.h"

class Graphics;  // the drawing port: opaque down here
class Pane;

struct PanePortHooks {
  // A new port over the pane (GraphicsNewForPane), or null.
  Graphics* (*newForPane)(Pane* pane);
  void (*dispose)(Graphics* port);  // DisposeGraphics; null is ignored
  // Text font name, size and style bits (bold 1, italic 2, underline 4).
  void (*setFont)(Graphics* port, const string& name, int32_t size, int32_t style);
  // The port's clip rectangle: true and the rectangle when it clips.
  bool (*getClip)(Graphics* port, QN::Rect* clip);
  // Clips to the rectangle; null removes the clip.
  void (*setClip)(Graphics* port, const QN::Rect* clip);
  void (*clearRect)(Graphics* port, const QN::Rect& rect);  // erases to the background
  void (*setOrigin)(Graphics* port, int32_t x, int32_t y);
  // Releases and forgets the dialect Graphics object that is pending as the
  // current drawing object, if any.
  void (*releasePendingDrawing)();
  // The pane that the port of a dialect Graphics object draws into, or null.
  Pane* (*paneOfGraphicsObject)(RuntimeObject* graphics);
};

void RegisterPanePortHooks(const PanePortHooks& hooks);
const PanePortHooks& PanePorts();

// A port's clip, saved around drawing that changes it (SaveGraphicsClip,
// RestoreGraphicsClip).
struct PaneSavedClip {
  Graphics* port;
  bool clipped;
  QN::Rect clip;
};
void PaneSaveClip(PaneSavedClip* saved, Graphics* port);
void PaneRestoreClip(const PaneSavedClip* saved);
