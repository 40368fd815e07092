#include "controls/scrollbar/RuntimeScrollerRouter.h"

#include "ui/controlbase/Control.h"
#include "controls/reports/PaneReports.h"
#include "controls/scrollbar/ScrollBar.h"
#include "objects/core/ObjectRef.h"

namespace {


// The pane stays until the handler returns, even if the handler closes it.
template <typename E>
void RaiseFocus(E& event, RuntimeObject* control, Scroller* pane) {
  if (!event.IsHandled(control)) return;
  ObjectRef hold(control);
  pane->Lock();
  event.Raise(control);
  pane->Unlock();
}

}  // namespace

// A control that closes lets go of its pane before the pane is hidden and
// closed: a range hidden in the middle of a drag reports the value it was
// dragged to then, after the control's Close.
void RuntimeScrollerRouter::ValueChanged(Scroller* pane, int32_t, int32_t) {
  if (mBusy != 0 || !PaneReports(pane) || ControlPane(mControl) != pane) return;
  ObjectRef hold(mControl);
  mBusy = 1;
  if (mSlider)
    SliderEvents::valueChanged.Raise(mControl);
  else
    ScrollBarEvents::valueChanged.Raise(mControl);
  mBusy = 0;
}

void RuntimeScrollerRouter::GotFocus(Scroller* pane) {
  if (mSlider)
    RaiseFocus(SliderEvents::gotFocus, mControl, pane);
  else
    RaiseFocus(ScrollBarEvents::gotFocus, mControl, pane);
}

void RuntimeScrollerRouter::LostFocus(Scroller* pane) {
  if (mSlider)
    RaiseFocus(SliderEvents::lostFocus, mControl, pane);
  else
    RaiseFocus(ScrollBarEvents::lostFocus, mControl, pane);
}

bool RuntimeScrollerRouter::MouseWheel(Scroller* pane, int32_t x, int32_t y, int32_t delta) {
  if (mSlider || !ControlMouseWheelEvent.IsHandled(mControl)) return false;
  ObjectRef hold(mControl);
  pane->Lock();
  bool taken = ControlMouseWheelEvent.Raise(mControl, x, y, delta);
  pane->Unlock();
  return taken;
}

// The owner's mouse events, raised by the pane.

bool ScrollerHandlesMouseDown(RuntimeObject* owner, bool slider) {
  return slider ? SliderEvents::mouseDown.IsHandled(owner)
                : ScrollBarEvents::mouseDown.IsHandled(owner);
}

bool ScrollerRaiseMouseDown(RuntimeObject* owner, bool slider, int32_t x, int32_t y) {
  ObjectRef hold(owner);
  return slider ? SliderEvents::mouseDown.Raise(owner, x, y)
                : ScrollBarEvents::mouseDown.Raise(owner, x, y);
}

void ScrollerRaiseMouseDrag(RuntimeObject* owner, bool slider, int32_t x, int32_t y) {
  ObjectRef hold(owner);
  if (slider)
    SliderEvents::mouseDrag.Raise(owner, x, y);
  else
    ScrollBarEvents::mouseDrag.Raise(owner, x, y);
}

void ScrollerRaiseMouseUp(RuntimeObject* owner, bool slider, int32_t x, int32_t y) {
  ObjectRef hold(owner);
  if (slider)
    SliderEvents::mouseUp.Raise(owner, x, y);
  else
    ScrollBarEvents::mouseUp.Raise(owner, x, y);
}
