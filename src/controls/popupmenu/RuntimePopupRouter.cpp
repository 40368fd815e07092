#include "controls/popupmenu/RuntimePopupRouter.h"

#include "controls/popupmenu/PopupMenu.h"
#include "objects/core/ObjectRef.h"

namespace {

// Clears the in-Change flag on every way out.
struct InChange {
  explicit InChange(PopupMenuObject* popup) : fields(popup) { fields->inChange = 1; }
  ~InChange() { fields->inChange = 0; }
  PopupMenuObject* fields;
};

}  // namespace

void RuntimePopupRouter::Change(PopupMenuPane*) {
  PopupMenuObject* fields = PopupMenuFields(mPopup);
  if (fields->inChange) return;
  ObjectRef hold(mPopup);
  InChange guard(fields);
  PopupMenuChangeEvent.Raise(mPopup);
  ReceiverListDataChanged(&fields->receivers);
}

// Only a ComboBox declares TextChanged; a PopupMenu's pane never reports it.
void RuntimePopupRouter::TextChanged(PopupMenuPane*) {
  ObjectRef hold(mPopup);
  ComboBoxTextChangedEvent.Raise(mPopup);
}

bool RuntimePopupRouter::MouseDown(PopupMenuPane*, int32_t x, int32_t y) {
  ObjectRef hold(mPopup);
  return PopupMenuMouseDownEvent.Raise(mPopup, x, y);
}

bool RuntimePopupRouter::MouseUp(PopupMenuPane*, int32_t x, int32_t y) {
  ObjectRef hold(mPopup);
  return PopupMenuMouseUpEvent.Raise(mPopup, x, y);
}

// The pane stays until the handler returns, even if the handler closes it;
// a pane closed meanwhile is taken down at the unlock.
void RuntimePopupRouter::GotFocus(PopupMenuPane* pane) {
  if (!PopupMenuGotFocusEvent.IsHandled(mPopup)) return;
  ObjectRef hold(mPopup);
  pane->Lock();
  PopupMenuGotFocusEvent.Raise(mPopup);
  pane->Unlock();
}

void RuntimePopupRouter::LostFocus(PopupMenuPane* pane) {
  if (!PopupMenuLostFocusEvent.IsHandled(mPopup)) return;
  ObjectRef hold(mPopup);
  pane->Lock();
  PopupMenuLostFocusEvent.Raise(mPopup);
  pane->Unlock();
}
