// The ScrollBar's and Slider's entry points: their panes' creation, their
// properties and their end.
#include "controls/scrollbar/ScrollBar.h"

#include "ui/controlbase/Control.h"
#include "controls/scrollbar/RuntimeScrollerRouter.h"
#include "controls/scrollbar/ScrollerPane.h"

namespace {

// Null when the control has no pane or its pane is no Scroller; callers then work on the stored
// fields alone.
Scroller* ScrollerOf(RuntimeObject* control) {
  return dynamic_cast<Scroller*>(ControlPane(control));
}

// Makes the control's router and pane; null on no window.
Scroller* MakePane(RuntimeObject* control, bool slider) {
  ControlPaneSite site = ControlPaneSiteOf(control);
  if (!site.window) return nullptr;  // on no window: no pane
  ScrollBarObject* s = ScrollBarFields(control);
  // Made once and kept: a second pane for the same control would report to the same router, which
  // Destroy deletes.
  if (!s->router) s->router = new RuntimeScrollerRouter(control, slider);
  bool live = s->liveScroll != 0;
  Scroller* pane =
      slider ? SliderNewPane(s->router, site.window, site.panelIndex, site.bounds, live)
             : ScrollBarNewPane(s->router, site.window, site.panelIndex, site.bounds, live);
  ControlPlacePane(control, pane);
  // The pane raises MouseDown, MouseDrag and MouseUp on its owner directly, not through the
  // router, so it needs the control as well.
  pane->SetOwner(control);
  return pane;
}

// The stored value of property index 0 (Minimum) to 4 (PageStep).
int32_t& Stored(RuntimeObject* control, int32_t index) {
  ScrollBarObject* s = ScrollBarFields(control);
  // The order here is the property index, the same as in the getter's and setter's switches: index
  // 3 is lineStep. The index is not checked here; callers must keep it within 0 to 4.
  int32_t* fields[] = {&s->minimum, &s->value, &s->maximum, &s->lineStep, &s->pageStep};
  return *fields[index];
}

void Destroy(RuntimeObject* control) {
  ScrollBarObject* s = ScrollBarFields(control);
  // A pane that outlives its control (closed, and going once its last
  // event returns) reports to nobody.
  if (Scroller* pane = ScrollerOf(control)) {
    // The pane must let go of the router before the delete below, or a late report would go
    // through a freed pointer.
    pane->ForgetDelegate();
    pane->SetOwner(nullptr);
  }
  delete s->router;
  s->router = nullptr;
}

}  // namespace

extern "C" {

void ScrollBarCreatePane(RuntimeObject* control) {
  if (!control) return;
  Scroller* pane = MakePane(control, false);
  if (!pane) return;
  ScrollBarObject* s = ScrollBarFields(control);
  // Setting the range or the value can make GTK report a change; while the router is busy it drops
  // it, so no ValueChanged is raised.
  s->router->Enter();
  pane->SetWheelSteps(s->lineStep, s->pageStep);
  // The range goes in before the value, because GTK clamps the value into the range it has then. A
  // new pane runs from 0 to 100, so a stored value of 150 with a maximum of 200 would be cut to
  // 100 if it were set first.
  pane->SetMinimum(s->minimum);
  pane->SetMaximum(s->maximum);
  pane->SetLineStep(s->lineStep);
  pane->SetPageStep(s->pageStep);
  pane->SetValue(s->value);
  s->router->Leave();
}

void SliderCreatePane(RuntimeObject* control) {
  if (!control) return;
  Scroller* pane = MakePane(control, true);
  if (!pane) return;
  ScrollBarObject* s = ScrollBarFields(control);
  s->router->Enter();
  pane->SetMinimum(s->minimum);
  pane->SetMaximum(s->maximum);
  pane->SetValue(s->value);
  s->router->Leave();
  // The steps move no value, so they can follow once the router listens again.
  pane->SetLineStep(s->lineStep);
  pane->SetPageStep(s->pageStep);
}

void scrollBarDestructor(RuntimeObject* control) { Destroy(control); }
void sliderDestructor(RuntimeObject* control) { Destroy(control); }

int32_t scrollerPropGetter(RuntimeObject* control, int32_t index) {
  if (!control || index < 0 || index > 4) return 0;
  // The pane is asked first because a drag moves its value without writing the stored one.
  if (Scroller* pane = ScrollerOf(control)) {
    switch (index) {
      case 0: return pane->GetMinimum();
      case 1: return pane->GetValue();
      case 2: return pane->GetMaximum();
      case 3: return pane->GetLineStep();
      default: return pane->GetPageStep();
    }
  }
  return Stored(control, index);
}

void scrollerPropSetter(RuntimeObject* control, int32_t index, int32_t value) {
  if (!control || index < 0 || index > 4) return;
  if (Scroller* pane = ScrollerOf(control)) {
    switch (index) {
      case 0: pane->SetMinimum(value); break;
      case 1: pane->SetValue(value); break;
      case 2: pane->SetMaximum(value); break;
      case 3: pane->SetLineStep(value); break;
      default: pane->SetPageStep(value); break;
    }
  }
  // Stored as given, without GTK's clamping: with a range of 0 to 100, setting Value to 150 leaves
  // 100 in the pane and 150 here.
  Stored(control, index) = value;
}

void ScrollerLiveScrollSetter(RuntimeObject* control, int32_t, int32_t value) {
  if (!control) return;
  // Only the low byte counts as the Boolean, so 0x100 reads as false.
  bool live = (value & 0xFF) != 0;
  ScrollBarFields(control)->liveScroll = live;
  if (Scroller* pane = ScrollerOf(control)) pane->SetLive(live);
}

void SliderLiveScrollSetter(RuntimeObject* control, int32_t parameter, int32_t value) {
  ScrollerLiveScrollSetter(control, parameter, value);
}

}  // extern "C"
