/*
 * Turns the events of one pane into calls on a plug-in control's behaviour table, with the owning
 * control as first argument. Missing callbacks fall back to a default, in several cases the base
 * pane's. Mouse, key, action and idle calls go through Bracket, which reports whether the pane
 * survived; focus and state notices are called directly and check owner and closing themselves.
 * The constructor runs the open callback before it chooses a widget, and Close runs the close
 * callback before the base pane closes.
 */
#include "ui/plugins/RuntimeCustomControlPane.h"

#include <gtk/gtk.h>

#include "graphics/port/Graphics.h"
#include "graphics/pictures/RuntimeGraphics.h"
#include "pane/CurrentPane.h"
#include "runtime/tasks/BackgroundTask.h"
#include "runtime/loop/MainLoopViews.h"
#include "support/report/FailureReport.h"
#include "ui/subpane/GTKWidgets.h"
#include "ui/subpane/PaneCall.h"

// Calls the control's idle callback every 10 ticks while its pane lives.
class PluginIdleTask : public BackgroundTask {
 public:
  explicit PluginIdleTask(RuntimeCustomControlPane* pane) : BackgroundTask(kPeriod), mPane(pane) {}
  // The callback may close the pane, which deletes this task: nothing of
  // the task is touched after it.
  void Service() override { mPane->ServeIdle(); }

 private:
  static constexpr int32_t kPeriod = 10;
  // Not owned. The pane deletes the task in Close or in its destructor, so the pointer lasts as
  // long as the task.
  RuntimeCustomControlPane* mPane;
};

namespace {

// Calls into the plug-in on the pane's behalf: the pane focused for
// drawing, the chain and the owning control locked for the call.
template <typename Call>
PaneCallResult Bracket(RuntimeCustomControlPane* pane, Call&& call) {
  // Read once up front: the callback may detach the owner or end the pane, and the unlock must
  // still reach the same control.
  RuntimeObject* owner = pane->Owner();
  if (!owner) return PaneCallResult::kRefused;
  return PaneCallApplication(pane, [&] {
    RuntimeLockObject(owner);
    PaneSetCurrent(pane);
    call(owner);
    RuntimeUnlockObject(owner);
  });
}

}  // namespace

// loaded and its record must not be null, since the flags are read here without a check. Later
// reads go through Behaviour and RecordFlags, which allow for null.
RuntimeCustomControlPane::RuntimeCustomControlPane(SubPane* parent, int32_t panelIndex,
                                                   const QN::Rect& bounds, RuntimeObject* owner,
                                                   LoadedControl* loaded)
    : SubPane(parent, panelIndex, bounds, !(loaded->record->flags & QUILcontrolNoParentSetup)),
      mOwner(owner), mLoaded(loaded) {
  const QUILcontrolBehaviour* b = Behaviour();
  if (b && b->idle) mIdleTask = new PluginIdleTask(this);
  if (b && b->open) {
    PaneSetCurrent(this);
    b->open(owner);
  }
  // Asked after open, so a plug-in can make its own widget there. Without one, a plain drawing
  // area serves.
  GtkWidget* widget = b && b->controlHandle ? (GtkWidget*)b->controlHandle(owner) : nullptr;
  if (!widget) widget = gtk_drawing_area_new();
  if (RecordFlags() & QUILcontrolTakesFocus) GTK_WIDGET_SET_FLAGS(widget, GTK_CAN_FOCUS);
  // GDK delivers only the event kinds a widget asks for, and a drawing area does not ask for these
  // by itself.
  gtk_widget_add_events(widget, GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK |
                                    GDK_KEY_PRESS_MASK | GDK_FOCUS_CHANGE_MASK);
  SetWidget(widget);
  GTKPutPaneWidget(this, Shown());
  // The plug-in may draw on the widget's GDK window at once.
  if (!widget->window && widget->parent && GTK_WIDGET_REALIZED(widget->parent))
    gtk_widget_realize(widget);
}

// The task is already null if Close ran, and deleting null does nothing.
RuntimeCustomControlPane::~RuntimeCustomControlPane() { delete mIdleTask; }

const QUILcontrolBehaviour* RuntimeCustomControlPane::Behaviour() const {
  return mLoaded ? mLoaded->behaviour : nullptr;
}

uint32_t RuntimeCustomControlPane::RecordFlags() const {
  return mLoaded && mLoaded->record ? mLoaded->record->flags : 0;
}

void RuntimeCustomControlPane::CallDrawing(void (*callback)(void*, void*), Graphics* port) {
  RuntimeObject* owner = mOwner;
  if (!owner || !port) return;
  RuntimeObject* graphics = GraphicsObjectOnBorrowedPort(port);
  if (!graphics) return;
  callback(owner, graphics);
  // The port is only borrowed for this call. It is detached before the unlock, so a graphics
  // object the plug-in has kept no longer refers to it.
  GraphicsObjectDetachPort(graphics);
  RuntimeUnlockObject(graphics);
}

void RuntimeCustomControlPane::Paint(Graphics* port) {
  const QUILcontrolBehaviour* b = Behaviour();
  if (b && b->redraw) CallDrawing(b->redraw, port);
}

// drawInto takes the place of redraw here; a control without it is painted in the usual way.
void RuntimeCustomControlPane::DrawChildren(Graphics* port) {
  const QUILcontrolBehaviour* b = Behaviour();
  if (b && b->drawInto)
    CallDrawing(b->drawInto, port);
  else
    Paint(port);
}

bool RuntimeCustomControlPane::MouseDown(int32_t x, int32_t y, int32_t modifiers) {
  const QUILcontrolBehaviour* b = Behaviour();
  if (!b || !b->mouseDown) return false;
  bool track = false;
  switch (Bracket(this, [&](RuntimeObject* ctl) { track = b->mouseDown(ctl, x, y, modifiers); })) {
    case PaneCallResult::kRefused:
    // The pane may be gone, so the click counts as handled and no member is touched after this.
    case PaneCallResult::kDied: return true;
    case PaneCallResult::kAlive: break;
  }
  // Tracking starts only for a living pane whose callback asked for it.
  if (track) RuntimeSetTrackingView(this);
  return track;
}

int32_t RuntimeCustomControlPane::MouseDrag(int32_t x, int32_t y) {
  const QUILcontrolBehaviour* b = Behaviour();
  if (b && b->mouseDrag) Bracket(this, [&](RuntimeObject* ctl) { b->mouseDrag(ctl, x, y); });
  return y;
}

void RuntimeCustomControlPane::MouseMove(int32_t x, int32_t y) {
  const QUILcontrolBehaviour* b = Behaviour();
  if (!b || !b->mouseMove) return;
  // The callback gets the point shifted by the pane's origin: with the pane at (100, 40), a move
  // at (5, 6) arrives as (105, 46). The other mouse callbacks get their points unshifted.
  int32_t left = Left(), top = Top();
  Bracket(this, [&](RuntimeObject* ctl) { b->mouseMove(ctl, x + left, y + top); });
}

void RuntimeCustomControlPane::MouseUp(int32_t x, int32_t y) {
  const QUILcontrolBehaviour* b = Behaviour();
  if (b && b->mouseUp) Bracket(this, [&](RuntimeObject* ctl) { b->mouseUp(ctl, x, y); });
}

void RuntimeCustomControlPane::MouseEnter() {
  const QUILcontrolBehaviour* b = Behaviour();
  if (b && b->mouseEnter) Bracket(this, [&](RuntimeObject* ctl) { b->mouseEnter(ctl); });
}

void RuntimeCustomControlPane::MouseExit() {
  const QUILcontrolBehaviour* b = Behaviour();
  if (b && b->mouseExit) Bracket(this, [&](RuntimeObject* ctl) { b->mouseExit(ctl); });
}

void RuntimeCustomControlPane::FocusGained() {
  const QUILcontrolBehaviour* b = Behaviour();
  // No Bracket here, so owner and closing state are checked by hand.
  if (!b || !b->gainedFocus || !mOwner || Closing()) return;
  PaneSetCurrent(this);
  b->gainedFocus(mOwner);
}

void RuntimeCustomControlPane::FocusLost() {
  const QUILcontrolBehaviour* b = Behaviour();
  if (!b || !b->lostFocus || !mOwner || Closing()) return;
  PaneSetCurrent(this);
  b->lostFocus(mOwner);
}

bool RuntimeCustomControlPane::KeyDown(int32_t character, int32_t modifiers, int32_t keyCode) {
  const QUILcontrolBehaviour* b = Behaviour();
  if (!b || !b->keyDown) return false;
  bool handled = false;
  switch (Bracket(this, [&](RuntimeObject* ctl) {
    // The callback takes the key code before the modifiers, the reverse of this method's own
    // order.
    handled = b->keyDown(ctl, character, keyCode, modifiers);
  })) {
    case PaneCallResult::kRefused:
    case PaneCallResult::kDied: return true;
    case PaneCallResult::kAlive: break;
  }
  return handled;
}

void RuntimeCustomControlPane::ServeIdle() {
  const QUILcontrolBehaviour* b = Behaviour();
  // Nothing may follow the call, since the callback can close the pane.
  if (b && b->idle && !Closing())
    Bracket(this, [&](RuntimeObject* ctl) { b->idle(ctl); });
}

void RuntimeCustomControlPane::Close() {
  // Idle calls stop before the close callback runs. The pointer is cleared so that a second Close,
  // or the destructor, deletes nothing twice.
  delete mIdleTask;
  mIdleTask = nullptr;
  if (Closing()) return;
  const QUILcontrolBehaviour* b = Behaviour();
  if (b && b->close && mOwner) {
    PaneSetCurrent(this);
    b->close(mOwner);
  }
  SubPane::Close();
}

bool RuntimeCustomControlPane::CanTakeFocus() {
  return (RecordFlags() & QUILcontrolTakesFocus) && Shown() && Enabled();
}

// The setters below change the base pane first, so the callback sees the new state. The code names
// the change: 8 for bounds, 2 for enabled, 4 for visible.
void RuntimeCustomControlPane::StateChanged(int32_t what) {
  const QUILcontrolBehaviour* b = Behaviour();
  if (b && b->stateChanged && mOwner && !Closing()) b->stateChanged(mOwner, what);
}

void RuntimeCustomControlPane::SetBounds(const QN::Rect& rect, bool redraw) {
  SubPane::SetBounds(rect, redraw);
  StateChanged(8);
}

void RuntimeCustomControlPane::SetEnabled(bool enable, bool redraw) {
  SubPane::SetEnabled(enable, redraw);
  StateChanged(2);
}

void RuntimeCustomControlPane::SetVisible(bool show) {
  SubPane::SetVisible(show);
  StateChanged(4);
}

bool RuntimeCustomControlPane::AdjustCursor(int32_t x, int32_t y) {
  // True without asking the base pane, which leaves the cursor to the plug-in.
  if (RecordFlags() & QUILcontrolOwnCursor) return true;
  return SubPane::AdjustCursor(x, y);
}

void RuntimeCustomControlPane::InvalidateBounds(bool flag) {
  PaneSetCurrent(this);
  SubPane::InvalidateBounds(flag);
}

bool RuntimeCustomControlPane::AdjustInvalidRect(QN::Rect* rect) {
  *rect = Bounds();
  // A negative inset grows the rectangle by the margin on each side, so marks drawn just outside
  // the bounds are refreshed too.
  QN::InsetRect(rect, -kCustomControlInvalidMargin, -kCustomControlInvalidMargin);
  return true;
}

int32_t RuntimeCustomControlPane::ChangeState(int32_t code) {
  const QUILcontrolBehaviour* b = Behaviour();
  if (code == kPaneStateAction) {
    if (b && b->action) Bracket(this, [&](RuntimeObject* ctl) { b->action(ctl, 0); });
    // An action counts as handled even without a callback, and the base pane does not see it.
    return 1;
  }
  // The control's own state notice is only for a pane that has a control.
  if (code == kPaneStateControl && (!mOwner || !mLoaded || !mLoaded->record))
    QNReportAssertion(__FILE__, __LINE__, "mOwner and mOwner->mControl and mOwner->mControl->ctl");
  return SubPane::ChangeState(code);
}

bool RuntimeCustomControlPane::PaneExtraNotice() {
  const QUILcontrolBehaviour* b = Behaviour();
  if (!b || !b->extraNotice) return false;
  // A closing or ownerless pane skips the call but still answers true, because the control has
  // such a callback.
  if (mOwner && !Closing()) b->extraNotice(mOwner);
  return true;
}

bool RuntimeCustomControlPane::EnableMenuItems() {
  const QUILcontrolBehaviour* b = Behaviour();
  // The plug-in goes first; the result is the base pane's alone.
  if (b && b->enableMenuItems && mOwner && !Closing()) b->enableMenuItems(mOwner);
  return SubPane::EnableMenuItems();
}

int32_t RuntimeCustomControlPane::ParentChainQuery(int32_t value) {
  const QUILcontrolBehaviour* b = Behaviour();
  if (!b || !b->parentQuery) return SubPane::ParentChainQuery(value);
  // A control with its own query replaces the base pane's answer, and gives 0 once it is closing
  // or has no owner.
  return mOwner && !Closing() ? b->parentQuery(mOwner, value) : 0;
}

bool RuntimeCustomControlPane::MouseWheel(int32_t a, int32_t b, int32_t c) {
  const QUILcontrolBehaviour* behaviour = Behaviour();
  if (!behaviour || !behaviour->mouseWheel) return false;
  bool handled = false;
  switch (Bracket(this, [&](RuntimeObject* ctl) { handled = behaviour->mouseWheel(ctl, a, b, c); })) {
    // Unlike a click or a key, a refused wheel turn is reported as unhandled.
    case PaneCallResult::kRefused: return false;
    case PaneCallResult::kDied: return true;
    case PaneCallResult::kAlive: break;
  }
  return handled;
}
