// The delegate of the list box's in-place cell editor: the edit field's
// router (RuntimeEditRouter.h) for the Edit menu and the mouse, with the
// reports that matter to the list turned into the list's operations: a
// change of text, the focus gained and lost, and the keys (Escape, Return
// and Tab end the edit there).
//
// The EditField object it routes for (the list's ActiveCell) may be null
// when none could be made: the router then only reports to the list.
#pragma once
#include "controls/editfield/RuntimeEditRouter.h"
#include "listbox/pane/RuntimeListbox.h"

class ListboxEditRouter : public RuntimeEditRouter {
 public:
  ListboxEditRouter(RuntimeListbox* list, RuntimeObject* field)
      : RuntimeEditRouter(field), mList(list) {}

  // A cell editor has no input mask.
  bool AllowTextChange(EditControl*, int32_t, int32_t, int32_t, const string&, bool,
                       int32_t) override {
    return false;
  }
  void TextChanged(EditControl*) override { mList->FireCellTextChange(); }
  void SelectionChanged(EditControl* pane) override {
    if (Field()) RuntimeEditRouter::SelectionChanged(pane);
  }
  bool FormatSelectAll(EditControl*) override { return false; }
  void GotFocus(EditControl*) override { mList->FireCellGotFocus(); }
  void LostFocus(EditControl*) override { mList->EditFieldLostFocus(); }
  // modifiers: the high byte of the runtime's modifier bits.
  bool KeyDown(EditControl*, uint8_t character, uint8_t modifiers, uint16_t extra) override {
    return mList->EditFieldKeyChar(character, extra, (int32_t)modifiers << 8);
  }
  bool KeyDownString(EditControl*, const string& key, uint8_t modifiers, uint16_t) override {
    return mList->EditFieldKey(key);
  }
  void EnableMenuItems(EditControl* pane) override {
    if (Field()) RuntimeEditRouter::EnableMenuItems(pane);
  }
  bool MenuCommand(EditControl* pane, RuntimeObject* item, int32_t extra) override {
    return Field() && RuntimeEditRouter::MenuCommand(pane, item, extra);
  }
  bool FocusNotice(EditControl*, int32_t) override { return false; }
  bool MouseDown(EditControl* pane, int32_t x, int32_t y) override {
    return Field() && RuntimeEditRouter::MouseDown(pane, x, y);
  }
  bool MouseUp(EditControl* pane, int32_t x, int32_t y) override {
    return Field() && RuntimeEditRouter::MouseUp(pane, x, y);
  }

 private:
  RuntimeListbox* mList;
};
