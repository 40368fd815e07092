// The static text's router: the delegate of a StaticText control's pane.
// It raises the control's mouse events and keeps, in the control, whether
// the last MouseDown claimed the click: MouseDrag and MouseUp are raised
// only then.
#pragma once
#include "controls/statictext/StaticTextPane.h"
#include "objects/core/RuntimeObject.h"

class RuntimeStaticTextRouter : public StaticTextDelegate {
 public:
  explicit RuntimeStaticTextRouter(RuntimeObject* label) : mLabel(label) {}

  bool MouseDown(StaticText* pane, int32_t x, int32_t y) override;
  void MouseDrag(StaticText* pane, int32_t x, int32_t y) override;
  void MouseUp(StaticText* pane, int32_t x, int32_t y) override;

 private:
  RuntimeObject* mLabel;
};
