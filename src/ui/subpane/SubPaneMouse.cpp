// SubPane: mouse routing to the child under the pointer, the cursor, and
// the drop types a pane accepts (taking them on is done with the drops,
// ui/drag/DragDrop.cpp).
#include <gtk/gtk.h>

#include <algorithm>
#include <vector>

#include "pane/PaneDelegate.h"
#include "support/platform/GLibOwners.h"
#include "ui/gtk/GTKCursor.h"
#include "ui/subpane/GTKWidgets.h"
#include "ui/subpane/SubPane.h"
#include "ui/subpane/WindowPane.h"

namespace {

// The child's bounds as its delegate wants them hit-tested.
QN::Rect AdjustedBounds(SubPane* child) {
  QN::Rect r = child->Bounds();
  if (PaneDelegate* delegate = child->Delegate()) delegate->AdjustRect(child, &r);
  return r;
}

bool Holds(const QN::Rect& r, int32_t x, int32_t y) {
  QN::Point p = {y, x};
  return QN::PtInRect(p, &r);
}

// The drag-start test's view of the button and the pointer since the
// press: the events it takes while it waits speak first, the pointer's
// present state only when none is queued. A program slower than the hand
// (a loaded machine, an emulator) takes the press when the pointer has
// moved on and the button is up again, with the motions and the release
// still queued: the present state alone would lose the drag they show.
class PressWatch {
 public:
  explicit PressWatch(GdkDisplay* display) : mDisplay(display) {
    GdkEventPtr press(gtk_get_current_event());
    if (press && (press->type == GDK_BUTTON_PRESS || press->type == GDK_2BUTTON_PRESS ||
                  press->type == GDK_3BUTTON_PRESS)) {
      mStartX = (gint)press->button.x_root;
      mStartY = (gint)press->button.y_root;
    } else {
      gdk_display_get_pointer(mDisplay, nullptr, &mStartX, &mStartY, nullptr);
    }
    mMotionHook = AddHook("motion-notify-event");
    mReleaseHook = AddHook("button-release-event");
  }
  ~PressWatch() {
    g_signal_remove_emission_hook(g_signal_lookup("motion-notify-event", GTK_TYPE_WIDGET),
                                  mMotionHook);
    g_signal_remove_emission_hook(g_signal_lookup("button-release-event", GTK_TYPE_WIDGET),
                                  mReleaseHook);
  }
  PressWatch(const PressWatch&) = delete;
  PressWatch& operator=(const PressWatch&) = delete;

  bool Decided() const { return mMoved || mReleased; }
  // With nothing queued: the pointer now. Asking is a round trip, so a
  // release made before it is queued by the time the answer comes.
  void LookAtPointer() {
    gint x = 0, y = 0;
    GdkModifierType state = (GdkModifierType)0;
    gdk_display_get_pointer(mDisplay, nullptr, &x, &y, &state);
    if (!(state & GDK_BUTTON1_MASK))
      mReleased = !gtk_events_pending();  // else the release is taken next
    else
      Moved(x, y);
  }
  // At the end: held when it moved held; when the wait ran out, unless
  // a release came, or the pointer says so with nothing queued.
  bool StillDown() {
    if (Decided()) return mMoved;
    if (!gtk_events_pending()) LookAtPointer();
    return !mReleased;
  }

 private:
  gulong AddHook(const char* signal) {
    return g_signal_add_emission_hook(g_signal_lookup(signal, GTK_TYPE_WIDGET), 0, Seen, this,
                                      nullptr);
  }
  void Moved(gint x, gint y) {
    if (x != mStartX || y != mStartY) mMoved = true;
  }
  // Every emission of the two signals, on any widget (a propagated event
  // comes once for each widget it reaches: the same answer each time).
  static gboolean Seen(GSignalInvocationHint*, guint count, const GValue* values, gpointer data) {
    auto* watch = static_cast<PressWatch*>(data);
    GdkEvent* event = count > 1 ? static_cast<GdkEvent*>(g_value_get_boxed(&values[1])) : nullptr;
    if (!event || watch->Decided()) return TRUE;
    if (event->type == GDK_BUTTON_RELEASE && event->button.button == 1) {
      watch->mReleased = true;
    } else if (event->type == GDK_MOTION_NOTIFY) {
      if (event->motion.state & GDK_BUTTON1_MASK)
        watch->Moved((gint)event->motion.x_root, (gint)event->motion.y_root);
      else
        watch->mReleased = true;  // its release went elsewhere
    }
    return TRUE;
  }

  GdkDisplay* mDisplay;
  gint mStartX = 0, mStartY = 0;
  bool mMoved = false, mReleased = false;
  gulong mMotionHook = 0, mReleaseHook = 0;
};

}  // namespace

// The walks below go over a copy of the children, and the application's
// handler called for one child may close another: a child that is no
// longer among the children is passed over (it may be gone).
bool SubPane::ShownChildHolds(SubPane* child, int32_t x, int32_t y) {
  return HasDescendant(child, false) && child->Shown() && Holds(AdjustedBounds(child), x, y);
}

bool SubPane::MouseDown(int32_t x, int32_t y, int32_t modifiers) {
  SubPane* target = MouseTarget();
  return target && target != this && target->MouseDown(x, y, modifiers);
}

bool SubPane::MouseWheel(int32_t x, int32_t y, int32_t delta) {
  SubPane* target = MouseTarget();
  return target && target != this && target->MouseWheel(x, y, delta);
}

SubPane* SubPane::ShownChildAt(int32_t x, int32_t y) {
  for (auto it = mChildren.rbegin(); it != mChildren.rend(); ++it)
    if (ShownChildHolds(*it, x, y)) return *it;
  return nullptr;
}

bool SubPane::ContextClick(int32_t x, int32_t y, int32_t modifiers) {
  std::vector<SubPane*> children = mChildren;
  for (auto it = children.rbegin(); it != children.rend(); ++it)
    if (ShownChildHolds(*it, x, y) && (*it)->ContextClick(x, y, modifiers)) return true;
  return false;
}

void SubPane::MouseMove(int32_t x, int32_t y) {
  if (!IsWindow()) {
    x += Left();
    y += Top();
  }
  std::vector<SubPane*> children = mChildren;
  // Every exit goes out before any enter.
  for (SubPane* child : children) {
    if (!HasDescendant(child, false) || !child->MouseInside()) continue;
    if (!ShownChildHolds(child, x, y)) {
      child->SetMouseInside(false);
      child->MouseExit();
    }
  }
  for (SubPane* child : children) {
    if (!HasDescendant(child, false) || !child->Shown()) continue;
    QN::Rect r = AdjustedBounds(child);
    if (!Holds(r, x, y)) continue;
    if (!child->MouseInside()) {
      child->SetMouseInside(true);
      child->MouseEnter();
      if (!HasDescendant(child, false)) continue;
    }
    child->MouseMove(x - r.left, y - r.top);
  }
}

bool SubPane::AdjustCursor(int32_t x, int32_t y) {
  std::vector<SubPane*> children = mChildren;
  for (auto it = children.rbegin(); it != children.rend(); ++it)
    if (ShownChildHolds(*it, x, y) && (*it)->AdjustCursor(x, y)) return true;
  if (!mCursor) return false;
  GTKCursorSetCurrent(mCursor);
  return true;
}

void SubPane::SetCursor(SubPane* pane, GTKCursor* cursor) {
  // Takes effect at the next AdjustCursor.
  pane->mCursor = cursor;
}

// A tracking pane whose events are held hears no drag.
bool SubPane::MouseButtonHeld(int32_t* horizontal, int32_t* vertical) {
  if (EventsHeld() || !PaneIsMouseDown(this)) return false;
  QN::Point where;
  PaneMouseLocation(this, &where);
  *horizontal = where.h;
  *vertical = where.v;
  return true;
}

bool SubPane::StillDownAfterDelay() {
  WindowPane* window = GetOwnerWindow(this);
  GtkWidget* top = window ? window->TopLevel() : nullptr;
  if (!top || !top->window) return false;
  PressWatch watch(gdk_drawable_get_display(top->window));
  uint32_t deadline = QN::TickCount() + 30;
  while (!watch.Decided() && QN::TickCount() < deadline) {
    if (!gtk_events_pending()) {
      watch.LookAtPointer();
      if (watch.Decided()) break;
      if (!gtk_events_pending()) g_usleep(2000);
    }
    gtk_main_iteration_do(FALSE);
  }
  return watch.StillDown();
}

// Drops

bool SubPane::AddDropType(const string& type) {
  if (AcceptsDropType(this, type)) return false;
  mDropTypes.insert(mDropTypes.begin(), type);
  return true;
}

bool SubPane::AddFileDropType(const string& type) {
  for (const string& known : mFileDropTypes)
    if (known.Compare(type) == 0) return false;
  mFileDropTypes.insert(mFileDropTypes.begin(), type);
  return true;
}

bool SubPane::AcceptsDropType(SubPane* pane, const string& type) {
  for (const string& known : pane->mDropTypes)
    if (known.Compare(type) == 0) return true;
  return false;
}

SubPane* SubPane::FindDropTarget(int32_t x, int32_t y) {
  std::vector<SubPane*> children = mChildren;
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    SubPane* child = *it;
    if (child->GetParent() != this || !child->Shown() || !Holds(child->Bounds(), x, y)) continue;
    if (SubPane* target = child->FindDropTarget(x, y)) return target;
  }
  return HasDropTypes() ? this : nullptr;
}
