// The edit field's router: the delegate of an EditField's pane. It turns
// the pane's reports into the field's events, serves the Edit menu,
// shows the display format while the field is not focused and runs every
// edit of a masked field through the mask. The list box's cell editor
// embeds one and overrides what it needs.
//
// The field owns its router; the router keeps the field without a hold,
// and holds it only while an event runs (a handler may let it go).
#pragma once
#include "controls/editcontrol/EditControlDelegate.h"
#include "objects/core/RuntimeObject.h"

class RuntimeEditRouter : public EditControlDelegate {
 public:
  explicit RuntimeEditRouter(RuntimeObject* field) : mField(field) {}
  virtual ~RuntimeEditRouter() = default;

  bool AllowTextChange(EditControl* pane, int32_t start, int32_t length, int32_t insertAt,
                       const string& text, bool selectInserted, int32_t key) override;
  void TextChanged(EditControl* pane) override;
  void SelectionChanged(EditControl* pane) override;
  bool FormatSelectAll(EditControl* pane) override;
  void GotFocus(EditControl* pane) override;
  void LostFocus(EditControl* pane) override;
  bool KeyDown(EditControl* pane, uint8_t character, uint8_t modifiers, uint16_t extra) override;
  bool KeyDownString(EditControl* pane, const string& key, uint8_t modifiers,
                     uint16_t extra) override;
  void EnableMenuItems(EditControl* pane) override;
  bool MenuCommand(EditControl* pane, RuntimeObject* menuItem, int32_t extra) override;
  bool FocusNotice(EditControl* pane, int32_t code) override;
  bool MouseDown(EditControl* pane, int32_t x, int32_t y) override;
  bool MouseUp(EditControl* pane, int32_t x, int32_t y) override;

  RuntimeObject* Field() const { return mField; }

 private:
  void RaiseGotFocus();
  void RaiseLostFocus();
  RuntimeObject* mField;
};
