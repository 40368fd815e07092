// The pane of every scroll bar and slider: the ScrollBar and Slider
// controls and the list box's own scroll bars. It holds a GTK range (a
// scroll bar or a scale) over the range's adjustment, and speaks integers:
// every value read from GTK is truncated toward zero, and a change is
// reported to the delegate only when the integer value changes, whether
// the user or the code moved it. The delegate follows every value (a list
// box scrolls by it): whether the application hears of it is the router's
// question (PaneReports, controls/reports/PaneReports.h). The focus, the
// wheel's offer and the owner's mouse events reach the delegate and the
// owner only while the pane's reports reach the application. SetValue and
// the bounds are the application's changes.
//
// GTK cannot hold a range whose maximum is not above its minimum. Such a
// bound is kept in the pane instead, and the pane is disabled until a later
// bound makes the range valid again; then both bounds go to GTK.
#pragma once
#include <stdint.h>

#include "controls/reports/PaneReports.h"
#include "ui/subpane/SubPane.h"

class Scroller;

class ScrollerDelegate {
 public:
  virtual ~ScrollerDelegate() = default;
  // The value changed (told unless the pane is closing).
  virtual void ValueChanged(Scroller* pane, int32_t oldValue, int32_t newValue) {}
  virtual void GotFocus(Scroller* pane) {}
  virtual void LostFocus(Scroller* pane) {}
  // The wheel over the range, offered before the range moves (the point
  // relative to the pane): true when the delegate took it.
  virtual bool MouseWheel(Scroller* pane, int32_t x, int32_t y, int32_t delta) { return false; }
};

class Scroller : public ContainerPane {
 public:
  Scroller(SubPane* parent, int32_t panelIndex, const QN::Rect& bounds, ScrollerDelegate* delegate,
           bool slider, bool vertical)
      : ContainerPane(parent, panelIndex, bounds),
        mDelegate(this, delegate),
        mSlider(slider),
        mVertical(vertical) {}

  virtual int32_t GetValue() = 0;
  virtual void SetValue(int32_t value) = 0;
  virtual void SetMinimum(int32_t minimum) = 0;
  virtual void SetMaximum(int32_t maximum) = 0;
  virtual int32_t GetMinimum() = 0;
  virtual int32_t GetMaximum() = 0;
  virtual int32_t GetLineStep() = 0;
  virtual int32_t GetPageStep() = 0;
  virtual void SetLineStep(int32_t step) = 0;
  virtual void SetPageStep(int32_t step) = 0;

  bool IsSlider() const { return mSlider; }
  bool IsVertical() const { return mVertical; }
  // The control whose mouse events the pane raises (null: none, as for a
  // list box's scroll bars). Not held.
  void SetOwner(RuntimeObject* owner) { mOwner.Set(owner); }
  RuntimeObject* Owner() const { return mOwner.Get(); }
  void SetWheelSteps(int32_t step, int32_t pageStep) {
    mWheelStep = step;
    mWheelPageStep = pageStep;
  }
  int32_t WheelStep() const { return mWheelStep; }
  // The control's LiveScroll set after the widget was made: kept, but the
  // widget's update policy stays as it was made.
  void SetLive(bool live) { mLive = live; }
  bool Live() const { return mLive; }
  // The delegate's owner is going: the pane reports to nobody any more.
  void ForgetDelegate() { mDelegate.Forget(); }

 protected:
  ReportsTo<ScrollerDelegate> mDelegate;
  ReportsTo<RuntimeObject> mOwner{this, nullptr};
  int32_t mLastValue = 0;
  int32_t mWheelStep = 1;
  int32_t mWheelPageStep = 1;
  bool mSlider;
  bool mVertical;
  bool mLive = false;
  bool mMaximumStored = false;
  bool mMinimumStored = false;
  int32_t mStoredMaximum = 0;
  int32_t mStoredMinimum = 0;
  bool mMouseClaimed = false;
};

// New scroller panes in the parent pane at the bounds (window-content
// coordinates), shown, with the range 0 to 100, line step 1 and page step
// 20. live: the value is reported while the thumb moves, else only when it
// is let go.
Scroller* ScrollerNewHorizontal(ScrollerDelegate* delegate, SubPane* parent, int32_t panelIndex,
                                const QN::Rect& bounds, bool live, bool slider);
Scroller* ScrollerNewVertical(ScrollerDelegate* delegate, SubPane* parent, int32_t panelIndex,
                              const QN::Rect& bounds, bool live, bool slider);
// Horizontal when the bounds are at least as wide as they are high.
Scroller* ScrollBarNewPane(ScrollerDelegate* delegate, SubPane* parent, int32_t panelIndex,
                           const QN::Rect& bounds, bool live);
Scroller* SliderNewPane(ScrollerDelegate* delegate, SubPane* parent, int32_t panelIndex,
                        const QN::Rect& bounds, bool live);

// The owner's mouse events (defined with the ScrollBar and Slider classes).
bool ScrollerRaiseMouseDown(RuntimeObject* owner, bool slider, int32_t x, int32_t y);
bool ScrollerHandlesMouseDown(RuntimeObject* owner, bool slider);
void ScrollerRaiseMouseDrag(RuntimeObject* owner, bool slider, int32_t x, int32_t y);
void ScrollerRaiseMouseUp(RuntimeObject* owner, bool slider, int32_t x, int32_t y);
