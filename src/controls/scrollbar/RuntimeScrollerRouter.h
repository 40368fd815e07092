// The routers of the ScrollBar and Slider controls: the delegates of their
// scroller panes, which turn value and focus changes into the control's
// ValueChanged, GotFocus and LostFocus, and the wheel into a ScrollBar's
// MouseWheel. A ValueChanged handler that changes the value itself gets
// no second ValueChanged: the router is busy while it runs (and while
// CreatePane hands the pane its values). A change the application is not
// to hear (PaneReports), or one its closing control's pane still makes,
// raises nothing.
// The control owns its router; the router holds the control while a
// handler runs.
#pragma once
#include "controls/scrollbar/ScrollerPane.h"

class RuntimeScrollerRouter : public ScrollerDelegate {
 public:
  RuntimeScrollerRouter(RuntimeObject* control, bool slider) : mControl(control), mSlider(slider) {}

  void ValueChanged(Scroller* pane, int32_t oldValue, int32_t newValue) override;
  void GotFocus(Scroller* pane) override;
  void LostFocus(Scroller* pane) override;
  // A ScrollBar's MouseWheel, which may keep the range from moving; a
  // Slider's router takes no wheel.
  bool MouseWheel(Scroller* pane, int32_t x, int32_t y, int32_t delta) override;

  // Brackets changes that must not raise ValueChanged.
  void Enter() { mBusy++; }
  void Leave() { mBusy--; }

 private:
  RuntimeObject* mControl;
  bool mSlider;
  int32_t mBusy = 0;
};
