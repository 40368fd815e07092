// Controls with Lock flags for the layout tests of panes: real RectControl
// objects, since a pane reads its control's Lock flags and stores its new
// bounds in it (ui/subpane/PaneControlLink.h). They are released when the
// holder goes: keep it longer than the panes that name them.
#pragma once
#include <stdint.h>

#include <vector>

#include "objects/classes/DefinitionConverter.h"
#include "objects/core/ObjectRef.h"
#include "ui/controlbase/Control.h"
#include "ui/subpane/PaneControlLink.h"

class LockedControls {
 public:
  // A control locked to the sides in lockFlags (kLockLeft ...).
  RuntimeObject* Make(uint32_t lockFlags) {
    RuntimeObject* control = DefinitionNewInstance(RectControlClassDefinition());
    ControlObject* f = ControlFieldsOf(control);
    f->lockLeft = (lockFlags & kLockLeft) != 0;
    f->lockTop = (lockFlags & kLockTop) != 0;
    f->lockRight = (lockFlags & kLockRight) != 0;
    f->lockBottom = (lockFlags & kLockBottom) != 0;
    mHeld.push_back(ObjectRef::Adopt(control));
    return control;
  }

 private:
  std::vector<ObjectRef> mHeld;
};
