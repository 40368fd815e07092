// SubPane: visibility, enabling, keyboard focus, bounds and the layout pass.
#include <gtk/gtk.h>

#include <vector>

#include "pane/CurrentPane.h"
#include "runtime/loop/MainLoopViews.h"
#include "ui/subpane/GTKWidgets.h"
#include "ui/subpane/PaneControlLink.h"
#include "ui/subpane/PaneCall.h"
#include "ui/subpane/SubPane.h"
#include "ui/subpane/WindowList.h"
#include "ui/subpane/WindowPane.h"

void SubPane::SetVisible(bool show) {
  if (show == mVisible) return;
  if (!mPageShown) {
    // On a page that is not the current one: the widget follows when the
    // page comes up.
    if (mPanelIndex > 0) {
      mVisible = show;
      return;
    }
    mPageShown = show;
  }
  SubPane* parent = GetParent();
  if (show && parent && !parent->mVisible) return;
  if (!show && RuntimeGetFocusView() == this) WindowClearKeyboardFocus();
  mVisible = show;
  for (SubPane* child : std::vector<SubPane*>(mChildren)) child->SetVisible(show);
  ShowWidget(show);
}

void SubPane::SetPageShown(bool show) {
  for (SubPane* child : std::vector<SubPane*>(mChildren))
    child->SetPageShown(ChildPageShown(child, show));
  if (show == mPageShown) return;
  if (!mVisible) {
    mPageShown = show;
    return;
  }
  if (!show && RuntimeGetFocusView() == this) WindowClearKeyboardFocus();
  mPageShown = show;
  ShowWidget(show);
}

void SubPane::ShowWidget(bool show) {
  InvalidateBounds();
  if (!mWidget) return;
  if (show) {
    gtk_widget_show(mWidget.Get());
    return;
  }
  if (RuntimeGetFocusView() == this) WindowClearKeyboardFocus();
  gtk_widget_hide(mWidget.Get());
}

void SubPane::SetEnabled(bool enable, bool redraw) {
  if (enable == mEnabled) return;
  SubPane* parent = GetParent();
  if (enable && parent && !parent->mEnabled) return;
  mEnabled = enable;
  for (SubPane* child : std::vector<SubPane*>(mChildren))
    if (child->GetParent() == this) child->SetEnabled(enable, redraw);
  if (mWidget) gtk_widget_set_sensitive(mWidget.Get(), enable);
  if (redraw) InvalidateBounds();
  if (!enable && RuntimeGetFocusView() == this) {
    if (WindowPane* window = GetOwnerWindow(this)) window->SetFocusPane(nullptr);
    WindowClearKeyboardFocus();
  }
}

int32_t SubPane::ChangeState(int32_t code) {
  switch (code) {
    case kPaneStateEnable: SetEnabled(true, true); break;
    case kPaneStateDisable: SetEnabled(false, true); break;
    case kPaneStateShow: SetVisible(true); break;
    case kPaneStateHide: SetVisible(false); break;
    default: break;
  }
  for (SubPane* child : std::vector<SubPane*>(mChildren)) child->ChangeState(code);
  return 0;
}

bool SubPane::CanTakeFocus() {
  return mWidget && mEnabled && Shown() && GTK_WIDGET_CAN_FOCUS(mWidget.Get());
}

// Only the given pane itself is left out, not the panes inside it.
bool SubPane::HasFocusableExcept(SubPane* pane) {
  if (this != pane && CanTakeFocus()) return true;
  for (SubPane* child : mChildren)
    if (child->HasFocusableExcept(pane)) return true;
  return false;
}

void SubPane::SetFocus(SubPane* pane) {
  WindowPane* window = GetOwnerWindow(pane);
  if (!window || pane->EventsHeld() || !pane->CanTakeFocus()) return;
  // An inactive window gives the pane the focus when it is activated.
  if (!window->Active()) {
    window->SetFocusPane(pane);
    return;
  }
  // The old focus's LostFocus may close the pane, or its window: held for
  // the move, it goes only once the move has ended, and takes no focus
  // (the GTK grab above may already have given it: a closing pane is
  // refused either way).
  PaneCallApplication(pane, [&] {
    if (pane->mWidget) gtk_widget_grab_focus(pane->mWidget.Get());
    PaneSetFocusView(pane);
  });
}

void WindowClearKeyboardFocus() {
  SubPane* focus = dynamic_cast<SubPane*>(RuntimeGetFocusView());
  WindowPane* window = focus ? SubPane::GetOwnerWindow(focus) : nullptr;
  if (!window) window = WindowListFront();
  PaneSetFocusView(nullptr);
  // The window may have gone with the old view's LostFocus.
  bool listed = false;
  for (WindowPane* w = WindowPane::FirstWindow(); w && !listed; w = w->NextWindow())
    listed = w == window;
  if (listed && window->TopLevel()) gtk_window_set_focus(GTK_WINDOW(window->TopLevel()), nullptr);
}

void PaneSetFocusView(SubPane* pane) {
  if (pane && pane->EventsHeld()) return;
  SubPane* old = dynamic_cast<SubPane*>(RuntimeGetFocusView());
  if (old && old->EventsHeld()) RuntimeForgetView(old);
  RuntimeSetFocusView(pane);
  // Where the keyboard went (the old view's LostFocus may have sent it on)
  // is its window's focus pane from now on.
  SubPane* now = dynamic_cast<SubPane*>(RuntimeGetFocusView());
  if (!now || now->EventsHeld()) return;
  if (WindowPane* window = SubPane::GetOwnerWindow(now)) window->SetFocusPane(now);
}

void SubPane::SetBounds(const QN::Rect& rect, bool redraw) {
  QN::Rect old = Bounds();
  if (QN::EqualRect(&rect, &old)) return;
  PaneSetCurrent(this);
  if (Shown() && redraw) InvalidateBounds();
  StoreBounds(rect);
  PaneControlStoreBounds(mRunControl, rect);
  GTKMovePaneWidget(this);
  int32_t dh = rect.left - old.left;
  int32_t dv = rect.top - old.top;
  if (dh || dv) {
    for (SubPane* child : std::vector<SubPane*>(mChildren)) {
      if (child->GetParent() != this) continue;
      QN::Rect moved = child->Bounds();
      QN::OffsetRectPinned(&moved, dh, dv);
      child->SetBounds(moved, redraw);
    }
  }
  BoundsChanged();
}

void SubPane::SetBoundsAndLayout(const QN::Rect& rect, bool layout) {
  SetBounds(rect, true);
  const QN::Rect& now = Bounds();
  const QN::Rect& saved = SavedBounds();
  int32_t dw = (now.right - now.left) - (saved.right - saved.left);
  int32_t dh = (now.bottom - now.top) - (saved.bottom - saved.top);
  for (SubPane* child : std::vector<SubPane*>(mChildren)) {
    if (child->GetParent() != this) continue;
    uint32_t locks = PaneControlLockFlags(child->mRunControl);
    if (!(locks & (kLockRight | kLockBottom))) continue;
    QN::Rect r = child->Bounds();
    if (locks & kLockRight) {
      r.right = (int16_t)QN::PinCoordinate(r.right + dw);
      if (!(locks & kLockLeft)) r.left = (int16_t)QN::PinCoordinate(r.left + dw);
    }
    if (locks & kLockBottom) {
      r.bottom = (int16_t)QN::PinCoordinate(r.bottom + dh);
      if (!(locks & kLockTop)) r.top = (int16_t)QN::PinCoordinate(r.top + dh);
    }
    PaneControlStoreBounds(child->mRunControl, r);
    child->SetBoundsAndLayout(r, layout);
  }
  SaveBounds();
}

bool SubPane::GetVisibleBounds(QN::Rect* out) {
  *out = Bounds();
  AdjustInvalidRect(out);
  for (SubPane* up = GetParent(); up; up = up->GetParent())
    if (!QN::SectRect(out, &up->Bounds(), out)) return false;
  return out->left < out->right && out->top < out->bottom;
}
