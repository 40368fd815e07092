// The object to which a pane reports what happens to it. A pane has at
// most one; the runtime's implementation turns the reports into the
// dialect's events. Every operation does nothing by default, so a delegate
// overrides only what it needs.
#pragma once
#include <stdint.h>

#include "support/memory/Toolbox.h"

class Pane;

class PaneDelegate {
 public:
  virtual ~PaneDelegate() {}
  // The pane closes: let go of it (and maybe delete this delegate). The
  // pane's delegate pointer must be null afterwards.
  virtual void Detach(Pane* pane) {}
  // An event of the pane for the runtime (controls report theirs here).
  virtual void Notify(Pane* pane, int32_t what, int32_t value) {}
  // True when the delegate handled the change of the current pane.
  virtual bool PaneBecameCurrent() { return false; }
  virtual bool PaneStoppedBeingCurrent() { return false; }
  // May change, in place, a rectangle of the pane before it is used for
  // hit testing, cursor choice, enter and exit, or invalidation.
  virtual void AdjustRect(Pane* pane, QN::Rect* rect) {}
  // The container the pane belongs in, or null to find it by geometry.
  virtual Pane* ContainerFor(Pane* pane) { return nullptr; }
};
