// What an edit pane tells the object that owns it (the edit field's router,
// the list box's cell editor): keys and edits before they happen, changes
// of text and selection after them, focus, menus and the mouse. The pane
// passes itself first. Every operation has a neutral default, so an owner
// overrides only what it needs.
//
// The owner keeps its delegate alive longer than the pane, and never
// deletes it through this interface (no virtual destructor is needed).
#pragma once
#include <stdint.h>

#include "objects/core/RuntimeObject.h"
#include "support/strings/String.h"

class EditControl;

class EditControlDelegate {
 public:
  // Before a typed character, Backspace or Delete changes the text: the
  // range [start, start + length) is about to be replaced by text (UTF-8)
  // at insertAt. True means the delegate dealt with the key itself and the
  // widget must not apply it.
  virtual bool AllowTextChange(EditControl* pane, int32_t start, int32_t length, int32_t insertAt,
                               const string& text, bool selectInserted, int32_t key) {
    return false;
  }
  // After every change of the widget's text.
  virtual void TextChanged(EditControl* pane) {}
  // When the selection's start or length differs from the last seen.
  virtual void SelectionChanged(EditControl* pane) {}
  virtual bool FormatSelectAll(EditControl* pane) { return false; }
  virtual void GotFocus(EditControl* pane) {}
  virtual void LostFocus(EditControl* pane) {}
  // Every key the window gives the pane, before the pane acts on it;
  // modifiers holds the modifier bits' byte (Shift 0x02, Option 0x08,
  // Control 0x10). True consumes the key.
  virtual bool KeyDown(EditControl* pane, uint8_t character, uint8_t modifiers, uint16_t extra) {
    return false;
  }
  // The key as text: by default its first byte in MacRoman (0 for an empty
  // key) goes to KeyDown with the same other values.
  virtual bool KeyDownString(EditControl* pane, const string& key, uint8_t modifiers,
                             uint16_t extra);
  virtual bool FirstSpareQuery(EditControl* pane) { return false; }
  // When the window enables its menu items, and right before each
  // SelectionChanged.
  virtual void EnableMenuItems(EditControl* pane) {}
  virtual bool SecondSpareQuery(EditControl* pane) { return false; }
  // A menu command reached the pane; true when handled.
  virtual bool MenuCommand(EditControl* pane, RuntimeObject* menuItem, int32_t extra) {
    return false;
  }
  virtual bool FocusNotice(EditControl* pane, int32_t code) { return false; }
  // Points relative to the pane's top left. A MouseDown answered true makes
  // the pane the mouse-tracking view, and MouseUp follows on the release.
  virtual bool MouseDown(EditControl* pane, int32_t x, int32_t y) { return false; }
  virtual bool MouseUp(EditControl* pane, int32_t x, int32_t y) { return false; }

 protected:
  ~EditControlDelegate() = default;
};
