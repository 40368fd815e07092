// The scroller pane on GTK: a GtkHScrollbar/GtkVScrollbar, or a
// GtkHScale/GtkVScale without its value label for a slider.
#include <gtk/gtk.h>

#include <algorithm>

#include "controls/reports/PaneReports.h"
#include "controls/scrollbar/ScrollerPane.h"
#include "graphics/port/GraphicsGTK.h"
#include "runtime/loop/MainLoopViews.h"
#include "support/report/FailureReport.h"
#include "ui/subpane/GTKWidgets.h"
#include "ui/subpane/PaneCall.h"

namespace {

class ScrollerGTK : public Scroller {
 public:
  ScrollerGTK(ScrollerDelegate* delegate, SubPane* parent, int32_t panelIndex,
              const QN::Rect& bounds, bool live, bool slider, bool vertical);
  ~ScrollerGTK() override;

  int32_t GetValue() override { return (int32_t)gtk_range_get_value(Range()); }
  // GTK clamps the value into the range and reports a change itself.
  void SetValue(int32_t value) override {
    ApplicationChange change;
    gtk_range_set_value(Range(), value);
  }
  void SetMinimum(int32_t minimum) override;
  void SetMaximum(int32_t maximum) override;
  int32_t GetMinimum() override;
  int32_t GetMaximum() override;
  int32_t GetLineStep() override { return (int32_t)Adjustment()->step_increment; }
  int32_t GetPageStep() override { return (int32_t)Adjustment()->page_increment; }
  void SetLineStep(int32_t step) override { gtk_range_set_increments(Range(), step, GetPageStep()); }
  void SetPageStep(int32_t step) override { gtk_range_set_increments(Range(), GetLineStep(), step); }

  bool MouseDown(int32_t x, int32_t y, int32_t modifiers) override;
  int32_t MouseDrag(int32_t x, int32_t y) override;
  void MouseUp(int32_t x, int32_t y) override;
  bool MouseWheel(int32_t x, int32_t y, int32_t delta) override;
  void FocusGained() override;
  void FocusLost() override;
  void DrawChildren(Graphics* port) override;

 private:
  GtkRange* Range() const { return GTK_RANGE(GetWidget()); }
  GtkAdjustment* Adjustment() const;
  void ApplyRange(int32_t minimum, int32_t maximum);
  void PaintScrollBar(GtkWidget* widget, GdkDrawable* drawable, GdkRectangle area,
                      GtkStateType state, double fraction);
  void PaintSlider(GtkWidget* widget, GdkDrawable* drawable, GdkRectangle area,
                   GtkStateType state, double fraction);
  static void ValueChangedSignal(GtkRange*, gpointer pane);
  static gboolean ScrollSignal(GtkWidget*, GdkEventScroll* event, gpointer pane);
  static gboolean MotionSignal(GtkWidget*, GdkEventMotion* event, gpointer pane);
};

ScrollerGTK::ScrollerGTK(ScrollerDelegate* delegate, SubPane* parent, int32_t panelIndex,
                         const QN::Rect& bounds, bool live, bool slider, bool vertical)
    : Scroller(parent, panelIndex, bounds, delegate, slider, vertical) {
  GtkWidget* widget;
  if (slider) {
    widget = vertical ? gtk_vscale_new(nullptr) : gtk_hscale_new(nullptr);
    gtk_scale_set_draw_value(GTK_SCALE(widget), FALSE);
  } else {
    widget = vertical ? gtk_vscrollbar_new(nullptr) : gtk_hscrollbar_new(nullptr);
  }
  SetWidget(widget);
  mLive = live;
  gtk_range_set_update_policy(Range(), live ? GTK_UPDATE_CONTINUOUS : GTK_UPDATE_DISCONTINUOUS);
  GTKPutPaneWidget(this, true);
  gtk_range_set_range(Range(), 0.0, 100.0);
  gtk_range_set_increments(Range(), 1.0, 20.0);
  g_signal_connect(widget, "value-changed", G_CALLBACK(ValueChangedSignal), this);
  g_signal_connect(widget, "scroll-event", G_CALLBACK(ScrollSignal), this);
  g_signal_connect(widget, "motion-notify-event", G_CALLBACK(MotionSignal), this);
}

ScrollerGTK::~ScrollerGTK() {
  if (GetWidget())
    g_signal_handlers_disconnect_by_func(GetWidget(), (gpointer)ValueChangedSignal, this);
  if (GetWidget()) g_signal_handlers_disconnect_by_func(GetWidget(), (gpointer)ScrollSignal, this);
  if (GetWidget()) g_signal_handlers_disconnect_by_func(GetWidget(), (gpointer)MotionSignal, this);
  if (RuntimeGetTrackingView() == static_cast<LoopView*>(this)) RuntimeClearTrackingView();
}

GtkAdjustment* ScrollerGTK::Adjustment() const {
  GtkAdjustment* adjustment = gtk_range_get_adjustment(Range());
  if (!adjustment) RuntimeReportFailure(0, 0, __FILE__, __LINE__, "adjustment", nullptr);
  return adjustment;
}

int32_t ScrollerGTK::GetMinimum() {
  return mMinimumStored ? mStoredMinimum : (int32_t)Adjustment()->lower;
}

int32_t ScrollerGTK::GetMaximum() {
  return mMaximumStored ? mStoredMaximum : (int32_t)Adjustment()->upper;
}

// A value the new range moves is the application's change too.
void ScrollerGTK::ApplyRange(int32_t minimum, int32_t maximum) {
  ApplicationChange change;
  gtk_range_set_range(Range(), minimum, maximum);
  SetEnabled(true, true);
  mMinimumStored = mMaximumStored = false;
}

void ScrollerGTK::SetMinimum(int32_t minimum) {
  int32_t maximum = GetMaximum();
  if (maximum <= minimum) {
    SetEnabled(false, true);
    mMinimumStored = true;
    mStoredMinimum = minimum;
    return;
  }
  ApplyRange(minimum, maximum);
}

void ScrollerGTK::SetMaximum(int32_t maximum) {
  int32_t minimum = GetMinimum();
  if (maximum <= minimum) {
    SetEnabled(false, true);
    mMaximumStored = true;
    mStoredMaximum = maximum;
  } else {
    ApplyRange(minimum, maximum);
  }
  if (GetValue() > maximum) SetValue(maximum);
}

// A press the owner's MouseDown claims is the pane's own: the range does
// not act on it, and the drags and the release come here.
bool ScrollerGTK::MouseDown(int32_t x, int32_t y, int32_t modifiers) {
  RuntimeObject* owner = mOwner.Reporting();
  if (owner && Enabled() && ScrollerHandlesMouseDown(owner, mSlider)) {
    bool claimed = false;
    PaneCallResult call = PaneCallApplication(
        this, [&] { claimed = ScrollerRaiseMouseDown(owner, mSlider, x - Left(), y - Top()); });
    // A pane its handler closed is gone: GTK must not go on with the press.
    if (call == PaneCallResult::kDied) return true;
    mMouseClaimed = claimed;
    if (claimed) {
      RuntimeSetTrackingView(this);
      return true;
    }
  }
  return SubPane::MouseDown(x, y, modifiers);
}

int32_t ScrollerGTK::MouseDrag(int32_t x, int32_t y) {
  RuntimeObject* owner = mOwner.Reporting();
  if (owner && mMouseClaimed) {
    PaneCallApplication(
        this, [&] { ScrollerRaiseMouseDrag(owner, mSlider, x - Left(), y - Top()); });
  }
  return y;
}

void ScrollerGTK::MouseUp(int32_t x, int32_t y) {
  bool claimed = mMouseClaimed;
  mMouseClaimed = false;
  RuntimeObject* owner = mOwner.Reporting();
  if (!owner || !claimed) return;
  PaneCallApplication(this,
                      [&] { ScrollerRaiseMouseUp(owner, mSlider, x - Left(), y - Top()); });
}

// The user's wheel moves the range (GTK reports the change): no change of
// the application's.
bool ScrollerGTK::MouseWheel(int32_t, int32_t, int32_t delta) {
  gtk_range_set_value(Range(), GetValue() + delta * mWheelStep);
  return true;
}

void ScrollerGTK::FocusGained() {
  if (ScrollerDelegate* delegate = mDelegate.Reporting())
    PaneCallApplication(this, [&] { delegate->GotFocus(this); });
}

void ScrollerGTK::FocusLost() {
  if (ScrollerDelegate* delegate = mDelegate.Reporting())
    PaneCallApplication(this, [&] { delegate->LostFocus(this); });
}

// Changes that leave the integer value as it was are not reported, nor
// are those the delegate makes itself: GTK holds back an adjustment change
// made inside its own notice and reports it after the notice returns, so
// the value is taken as reported once the delegate is done. The delegate
// follows the value whenever the pane is not closing (see ScrollerPane.h).
void ScrollerGTK::ValueChangedSignal(GtkRange*, gpointer data) {
  ScrollerGTK* pane = static_cast<ScrollerGTK*>(data);
  int32_t value = pane->GetValue();
  if (value == pane->mLastValue) return;
  int32_t old = pane->mLastValue;
  pane->mLastValue = value;
  ScrollerDelegate* delegate = pane->mDelegate.UnlessClosing();
  if (!delegate) return;
  PaneCallResult call =
      PaneCallApplication(pane, [&] { delegate->ValueChanged(pane, old, value); });
  if (call == PaneCallResult::kAlive) pane->mLastValue = pane->GetValue();
}

// GTK gives the wheel over the range to the range itself, so the window
// never walks its panes for it: the pane offers it to its delegate first
// (a ScrollBar's MouseWheel, with the point relative to the pane), as the
// window offers a wheel to a control before the control's pane. Untaken,
// it moves the range by the pane's wheel step per unit of the window's
// wheel delta (3 a notch, negative upwards), not by GTK's own amount.
// The range keeps the pointer's motions to itself (its handler stops them),
// so the window, which tracks the pointer over its controls (MouseEnter,
// MouseMove, MouseExit), is handed each one first. A pane its handlers
// closed is gone: the range then must not act on the motion.
gboolean ScrollerGTK::MotionSignal(GtkWidget* widget, GdkEventMotion* event, gpointer data) {
  ScrollerGTK* pane = static_cast<ScrollerGTK*>(data);
  GtkWidget* top = gtk_widget_get_toplevel(widget);
  if (!top || top == widget || !GTK_WIDGET_TOPLEVEL(top)) return FALSE;
  gboolean stopped = FALSE;
  PaneCallResult call = PaneCallApplication(pane, [&] {
    g_signal_emit_by_name(top, "motion-notify-event", event, &stopped);
  });
  return call == PaneCallResult::kAlive ? FALSE : TRUE;
}

gboolean ScrollerGTK::ScrollSignal(GtkWidget*, GdkEventScroll* event, gpointer data) {
  ScrollerGTK* pane = static_cast<ScrollerGTK*>(data);
  if (event->type != GDK_SCROLL || pane->Closing() || !pane->Enabled()) return TRUE;
  bool back = event->direction == GDK_SCROLL_UP || event->direction == GDK_SCROLL_LEFT;
  int32_t delta = back ? -3 : 3;
  QN::Point where = {0, 0};
  if (WindowPane* window = SubPane::GetOwnerWindow(pane)) where = WindowGetMouseLocation(window);
  if (ScrollerDelegate* delegate = pane->mDelegate.Reporting()) {
    bool taken = false;
    PaneCallResult call = PaneCallApplication(pane, [&] {
      taken = delegate->MouseWheel(pane, where.h - pane->Left(), where.v - pane->Top(), delta);
    });
    if (call != PaneCallResult::kAlive || taken || pane->Closing()) return TRUE;
  }
  pane->MouseWheel(where.h, where.v, delta);
  return TRUE;
}

// Drawn into another port (a picture of the window, a printed page): the
// range painted with its own GTK style onto the port's drawable.
void ScrollerGTK::DrawChildren(Graphics* port) {
  GraphicsGTK* gtkPort = dynamic_cast<GraphicsGTK*>(port);
  GdkDrawable* drawable = gtkPort ? gtkPort->GetGdkDrawable() : nullptr;
  GtkWidget* widget = GetWidget();
  if (drawable && widget) {
    QN::Rect mapped;
    gtkPort->MapRect(Bounds(), false, &mapped);
    GdkRectangle area = {mapped.left, mapped.top, Width(), Height()};
    if (!widget->window) gtk_widget_realize(widget);
    GtkStateType state = Enabled() ? GTK_STATE_ACTIVE : GTK_STATE_INSENSITIVE;
    int32_t minimum = GetMinimum(), maximum = GetMaximum();
    double fraction =
        maximum > minimum ? ((double)GetValue() - minimum) / ((double)maximum - minimum) : 0.0;
    fraction = std::min(1.0, std::max(0.0, fraction));
    if (mSlider)
      PaintSlider(widget, drawable, area, state, fraction);
    else
      PaintScrollBar(widget, drawable, area, state, fraction);
  }
  SubPane::DrawChildren(port);
}

void ScrollerGTK::PaintScrollBar(GtkWidget* widget, GdkDrawable* drawable, GdkRectangle area,
                                 GtkStateType state, double fraction) {
  GdkRectangle bar = area;
  const char* detail = mVertical ? "vscrollbar" : "hscrollbar";
  if (mVertical && bar.width > 16) bar.x += (bar.width - 16) / 2, bar.width = 16;
  if (!mVertical && bar.height > 16) bar.y += (bar.height - 16) / 2, bar.height = 16;
  gtk_paint_box(widget->style, drawable, state, GTK_SHADOW_IN, &area, widget, "trough", bar.x,
                bar.y, bar.width, bar.height);
  int32_t length = mVertical ? bar.height : bar.width;
  int32_t stepper = std::min(14, length / 3);
  GtkStateType partState = Enabled() ? GTK_STATE_NORMAL : GTK_STATE_INSENSITIVE;
  for (int end = 0; end < 2; end++) {
    GdkRectangle box = bar;
    if (mVertical) {
      box.height = stepper;
      if (end) box.y = bar.y + bar.height - stepper;
    } else {
      box.width = stepper;
      if (end) box.x = bar.x + bar.width - stepper;
    }
    gtk_paint_box(widget->style, drawable, partState, GTK_SHADOW_OUT, &area, widget, detail,
                  box.x, box.y, box.width, box.height);
    GtkArrowType arrow = mVertical ? (end ? GTK_ARROW_DOWN : GTK_ARROW_UP)
                                   : (end ? GTK_ARROW_RIGHT : GTK_ARROW_LEFT);
    gtk_paint_arrow(widget->style, drawable, partState, GTK_SHADOW_OUT, &area, widget, detail,
                    arrow, TRUE, box.x + 2, box.y + 2, std::max(0, box.width - 4),
                    std::max(0, box.height - 4));
  }
  int32_t free = std::max(0, length - 2 * stepper);
  int32_t thumb = std::min(free, std::max(8, free / 5));
  int32_t at = stepper + (int32_t)((free - thumb) * fraction);
  GdkRectangle knob = bar;
  if (mVertical)
    knob.y += at, knob.height = thumb;
  else
    knob.x += at, knob.width = thumb;
  gtk_paint_box(widget->style, drawable, partState, GTK_SHADOW_OUT, &area, widget, "slider",
                knob.x, knob.y, knob.width, knob.height);
}

void ScrollerGTK::PaintSlider(GtkWidget* widget, GdkDrawable* drawable, GdkRectangle area,
                              GtkStateType state, double fraction) {
  gtk_paint_box(widget->style, drawable, state, GTK_SHADOW_IN, &area, widget, "trough", area.x,
                area.y, area.width, area.height);
  int32_t length = mVertical ? area.height : area.width;
  int32_t knobLength = std::min(length, 30);
  int32_t at = (int32_t)((length - knobLength) * fraction);
  GdkRectangle knob = area;
  if (mVertical)
    knob.y += at, knob.height = knobLength;
  else
    knob.x += at, knob.width = knobLength;
  gtk_paint_slider(widget->style, drawable, Enabled() ? GTK_STATE_NORMAL : GTK_STATE_INSENSITIVE,
                   GTK_SHADOW_OUT, &area, widget, "slider", knob.x, knob.y, knob.width,
                   knob.height, mVertical ? GTK_ORIENTATION_VERTICAL : GTK_ORIENTATION_HORIZONTAL);
}

}  // namespace

Scroller* ScrollerNewHorizontal(ScrollerDelegate* delegate, SubPane* parent, int32_t panelIndex,
                                const QN::Rect& bounds, bool live, bool slider) {
  return new ScrollerGTK(delegate, parent, panelIndex, bounds, live, slider, false);
}

Scroller* ScrollerNewVertical(ScrollerDelegate* delegate, SubPane* parent, int32_t panelIndex,
                              const QN::Rect& bounds, bool live, bool slider) {
  return new ScrollerGTK(delegate, parent, panelIndex, bounds, live, slider, true);
}

namespace {
Scroller* NewOriented(ScrollerDelegate* delegate, SubPane* parent, int32_t panelIndex,
                      const QN::Rect& bounds, bool live, bool slider) {
  bool horizontal = bounds.right - bounds.left >= bounds.bottom - bounds.top;
  return horizontal ? ScrollerNewHorizontal(delegate, parent, panelIndex, bounds, live, slider)
                    : ScrollerNewVertical(delegate, parent, panelIndex, bounds, live, slider);
}
}  // namespace

Scroller* ScrollBarNewPane(ScrollerDelegate* delegate, SubPane* parent, int32_t panelIndex,
                           const QN::Rect& bounds, bool live) {
  return NewOriented(delegate, parent, panelIndex, bounds, live, false);
}

Scroller* SliderNewPane(ScrollerDelegate* delegate, SubPane* parent, int32_t panelIndex,
                        const QN::Rect& bounds, bool live) {
  return NewOriented(delegate, parent, panelIndex, bounds, live, true);
}
