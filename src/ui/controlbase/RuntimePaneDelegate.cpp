/*
 * Passes what happens to a pane on to the control and to the parent pane. Changes of the current
 * pane are answered true when there is a parent to take them, false otherwise. Detach ends the
 * delegate's own life.
 */
#include "ui/controlbase/RuntimePaneDelegate.h"

#include "ui/controlbase/Control.h"
#include "ui/drag/DragDrop.h"
#include "ui/subpane/SubPane.h"

void RuntimePaneDelegate::Detach(Pane* pane) {
  if (pane->Delegate() != this) {
    ControlReport(__LINE__, "ctl->mDelegate == this");
    return;
  }
  // The pane is closing: the control keeps no pointer to it (the control
  // may outlive it, and its destructor would reach the pane).
  if (RuntimeObject* control = Control())
    if (ControlPane(control) == pane) ControlFieldsOf(control)->pane = nullptr;
  pane->ClearDelegate();
  // This must stay last, since the steps above still use the members; the delegate has to come
  // from new.
  delete this;
}

void RuntimePaneDelegate::Notify(Pane* pane, int32_t, int32_t) {
  RuntimeObject* item = CurrentDragItem();
  if (item && ControlDropObjectEvent.IsHandled(Control()))
    ControlDropObjectEvent.Raise(Control(), item);
}

bool RuntimePaneDelegate::PaneBecameCurrent() {
  SubPane* pane = ControlPane(Control());
  SubPane* parent = pane ? pane->GetParent() : nullptr;
  if (!parent) return false;
  parent->BecomeCurrent();
  return true;
}

bool RuntimePaneDelegate::PaneStoppedBeingCurrent() {
  SubPane* pane = ControlPane(Control());
  SubPane* parent = pane ? pane->GetParent() : nullptr;
  if (!parent) return false;
  parent->StopBeingCurrent();
  return true;
}

void RuntimePaneDelegate::AdjustRect(Pane* pane, QN::Rect* rect) {
  // The cast is unchecked, so the delegate may serve SubPanes only.
  SubPane* sub = static_cast<SubPane*>(pane);
  SubPane* parent = sub->IsInWindow() ? sub->GetParent() : nullptr;
  // Directly inside a window, or outside one, the rectangle stays uncut.
  if (!parent || parent->IsWindow()) return;
  QN::SectRect(rect, &parent->Bounds(), rect);
}
