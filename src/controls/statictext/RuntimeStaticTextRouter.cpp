/*
 * Turns the pane's mouse reports into the label's events; the mouseTaken byte written on a press
 * decides whether later drags and the release are raised.
 */
#include "controls/statictext/RuntimeStaticTextRouter.h"

#include "controls/statictext/StaticText.h"
#include "objects/core/ObjectRef.h"

bool RuntimeStaticTextRouter::MouseDown(StaticText*, int32_t x, int32_t y) {
  // Holds the label through the handler, since mouseTaken is written to it afterwards.
  ObjectRef hold(mLabel);
  bool taken = StaticTextMouseDownEvent.Raise(mLabel, x, y);
  StaticTextFields(mLabel)->mouseTaken = taken;
  return taken;
}

void RuntimeStaticTextRouter::MouseDrag(StaticText*, int32_t x, int32_t y) {
  if (!StaticTextFields(mLabel)->mouseTaken) return;
  ObjectRef hold(mLabel);
  StaticTextMouseDragEvent.Raise(mLabel, x, y);
}

void RuntimeStaticTextRouter::MouseUp(StaticText*, int32_t x, int32_t y) {
  if (!StaticTextFields(mLabel)->mouseTaken) return;
  ObjectRef hold(mLabel);
  StaticTextMouseUpEvent.Raise(mLabel, x, y);
}
