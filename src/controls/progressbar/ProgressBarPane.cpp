// The progress bar's pane on GTK: a GtkProgressBar showing value / maximum,
// or pulsing from a background task while the maximum is below 1.
#include <gtk/gtk.h>

#include <algorithm>
#include <memory>

#include "ui/controlbase/Control.h"
#include "controls/progressbar/ProgressBar.h"
#include "controls/reports/PaneReports.h"
#include "graphics/port/GraphicsGTK.h"
#include "objects/core/ObjectRef.h"
#include "runtime/tasks/BackgroundTask.h"
#include "runtime/loop/MainLoopViews.h"
#include "ui/subpane/GTKWidgets.h"
#include "ui/subpane/PaneCall.h"

namespace {

// Shows a control's value on a GtkProgressBar and turns mouse presses on it into events. The entry
// points at the end find the pane behind a SubPane and pass on a new value or maximum; the maximum
// decides between a set fraction and a pulsing bar, which a background task keeps moving through a
// raw pointer to the pane. A press claimed by the MouseDown handler makes the pane the tracking
// view, and the drags and the release are reported only after such a claim. Handlers may destroy
// the pane, so its state is settled before or checked after each call.
class ProgressBarPane;

// Pulses the bar every 10 ticks (166 ms) while it is shown.
class ProgressBackgroundTask : public BackgroundTask {
 public:
  explicit ProgressBackgroundTask(ProgressBarPane* pane) : BackgroundTask(10), mPane(pane) {}
  void Service() override;

 private:
  // Not owned: the pane owns the task, and so the task must end before the pane does.
  ProgressBarPane* mPane;
};

class ProgressBarPane : public SubPane {
 public:
  ProgressBarPane(const ControlPaneSite& site, RuntimeObject* owner, int32_t value,
                  int32_t maximum);
  ~ProgressBarPane() override;

  void SetValue(int32_t value);
  void SetMaximum(int32_t maximum);
  void Pulse() {
    if (Shown()) gtk_progress_bar_pulse(Bar());
  }

  bool MouseDown(int32_t x, int32_t y, int32_t modifiers) override;
  int32_t MouseDrag(int32_t x, int32_t y) override;
  void MouseUp(int32_t x, int32_t y) override;
  void DrawChildren(Graphics* port) override;

 private:
  GtkProgressBar* Bar() const { return GTK_PROGRESS_BAR(GetWidget()); }
  void StartPulsing();

  // Kept even while the bar pulses, so that a later maximum of 1 or more can show it.
  int32_t mValue;
  int32_t mMaximum;
  ReportsTo<RuntimeObject> mOwner;  // not held
  std::unique_ptr<ProgressBackgroundTask> mPulse;  // while indeterminate
  // Set by the answer to MouseDown, cleared at the release.
  bool mMouseClaimed = false;
};

void ProgressBackgroundTask::Service() { mPane->Pulse(); }

ProgressBarPane::ProgressBarPane(const ControlPaneSite& site, RuntimeObject* owner, int32_t value,
                                 int32_t maximum)
    : SubPane(site.window, site.panelIndex, site.bounds),
      mValue(value),
      mMaximum(maximum),
      mOwner(this, owner) {
  SetWidget(gtk_progress_bar_new());
  GTKPutPaneWidget(this, true);
  // SetValue would leave the bar untouched for such a maximum, so pulsing starts here instead.
  if (maximum < 1)
    StartPulsing();
  else
    SetValue(value);
}

ProgressBarPane::~ProgressBarPane() {
  mPulse.reset();
  // The loop would otherwise go on sending drags and the release to a destroyed pane.
  if (RuntimeGetTrackingView() == static_cast<LoopView*>(this)) RuntimeClearTrackingView();
}

// Moves the bar once at once, without waiting for the task's first turn. A second call while
// pulsing keeps the task there is.
void ProgressBarPane::StartPulsing() {
  gtk_progress_bar_set_pulse_step(Bar(), 0.1);
  gtk_progress_bar_pulse(Bar());
  if (!mPulse) mPulse = std::make_unique<ProgressBackgroundTask>(this);
}

void ProgressBarPane::SetValue(int32_t value) {
  mValue = value;
  if (mMaximum <= 0) return;
  // Limited to 0..1, the range GTK takes: 3 of 4 gives 0.75, 9 of 4 gives 1.0, -2 of 4 gives 0.0.
  // The cast keeps the division from being done in integers.
  double fraction = std::min(1.0, std::max(0.0, (double)value / mMaximum));
  gtk_progress_bar_set_fraction(Bar(), fraction);
}

void ProgressBarPane::SetMaximum(int32_t maximum) {
  mMaximum = maximum;
  if (maximum < 1) {
    StartPulsing();
    return;
  }
  // The task goes first, as a later pulse would put the bar back into activity mode; setting the
  // fraction then ends that mode.
  mPulse.reset();
  SetValue(mValue);
}

bool ProgressBarPane::MouseDown(int32_t x, int32_t y, int32_t) {
  RuntimeObject* owner = mOwner.Reporting();
  if (!owner) return false;
  bool claimed = false;
  PaneCallResult call = PaneCallApplication(this, [&] {
    ObjectRef hold(owner);
    // Handlers get positions relative to the pane: x 130 with Left() 100 is reported as 30.
    claimed = ProgressBarMouseDownEvent.Raise(owner, x - Left(), y - Top());
  });
  // The handler destroyed the pane, so no member may be touched from here on; the press counts as
  // handled.
  if (call == PaneCallResult::kDied) return true;
  mMouseClaimed = claimed;
  if (!claimed) return false;
  RuntimeSetTrackingView(this);
  return true;
}

int32_t ProgressBarPane::MouseDrag(int32_t x, int32_t y) {
  RuntimeObject* owner = mOwner.Reporting();
  if (owner && mMouseClaimed) {
    PaneCallApplication(this, [&] {
      ObjectRef hold(owner);
      ProgressBarMouseDragEvent.Raise(owner, x - Left(), y - Top());
    });
  }
  return y;
}

void ProgressBarPane::MouseUp(int32_t x, int32_t y) {
  bool claimed = mMouseClaimed;
  // Cleared before the handler runs, since the pane may be gone when it returns.
  mMouseClaimed = false;
  RuntimeObject* owner = mOwner.Reporting();
  if (!owner || !claimed) return;
  PaneCallApplication(this, [&] {
    ObjectRef hold(owner);
    ProgressBarMouseUpEvent.Raise(owner, x - Left(), y - Top());
  });
}

// Drawn into another port: the trough, and the filled part of it.
void ProgressBarPane::DrawChildren(Graphics* port) {
  GraphicsGTK* gtkPort = dynamic_cast<GraphicsGTK*>(port);
  GdkDrawable* drawable = gtkPort ? gtkPort->GetGdkDrawable() : nullptr;
  GtkWidget* widget = GetWidget();
  if (drawable && widget) {
    QN::Rect mapped;
    gtkPort->MapRect(Bounds(), false, &mapped);
    GdkRectangle area = {mapped.left, mapped.top, Width(), Height()};
    // The style's painters need a realized widget, and a pane drawn only into another port may not
    // have been realized yet.
    if (!widget->window) gtk_widget_realize(widget);
    gtk_paint_box(widget->style, drawable, GTK_STATE_NORMAL, GTK_SHADOW_IN, &area, widget,
                  "trough", area.x, area.y, area.width, area.height);
    // The bar sits 2 pixels inside the trough on each side, hence the length out of width - 4. An
    // indeterminate bar gives 0 and shows the trough alone.
    int32_t filled = ProgressFilledLength(area.width, mValue, mMaximum);
    if (filled > 0)
      gtk_paint_box(widget->style, drawable, GTK_STATE_PRELIGHT, GTK_SHADOW_OUT, &area, widget,
                    "bar", area.x + 2, area.y + 2, filled, std::max(0, area.height - 4));
  }
  SubPane::DrawChildren(port);
}

// Null for a null pane or one of another kind, which makes the two functions below do nothing.
ProgressBarPane* PaneOf(SubPane* pane) { return dynamic_cast<ProgressBarPane*>(pane); }

}  // namespace

void ProgressPaneSetValue(SubPane* pane, int32_t value) {
  if (ProgressBarPane* bar = PaneOf(pane)) bar->SetValue(value);
}

void ProgressPaneSetMaximum(SubPane* pane, int32_t maximum) {
  if (ProgressBarPane* bar = PaneOf(pane)) bar->SetMaximum(maximum);
}

extern "C" void ProgressBarCreatePane(RuntimeObject* control) {
  if (!control) return;
  ControlPaneSite site = ControlPaneSiteOf(control);
  if (!site.window) return;  // on no window: no pane
  ProgressBarObject* p = ProgressBarFields(control);
  ControlPlacePane(control, new ProgressBarPane(site, control, p->value, p->maximum));
}
