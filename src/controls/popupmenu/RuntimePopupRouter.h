// The popup menu's router: the delegate of a PopupMenu's (or ComboBox's)
// pane, which turns the pane's reports into the control's events. A Change
// runs only when the control is not already inside its own Change (a
// handler that sets ListIndex causes no nested Change); after the handler
// the data-notification receivers are told. The control owns its router;
// the router holds the control while an event runs.
#pragma once
#include "controls/popupmenu/PopupMenuPane.h"
#include "objects/core/RuntimeObject.h"

class RuntimePopupRouter : public PopupMenuDelegate {
 public:
  explicit RuntimePopupRouter(RuntimeObject* popup) : mPopup(popup) {}

  void Change(PopupMenuPane* pane) override;
  void TextChanged(PopupMenuPane* pane) override;
  bool MouseDown(PopupMenuPane* pane, int32_t x, int32_t y) override;
  bool MouseUp(PopupMenuPane* pane, int32_t x, int32_t y) override;
  void GotFocus(PopupMenuPane* pane) override;
  void LostFocus(PopupMenuPane* pane) override;

 private:
  RuntimeObject* mPopup;
};
