// The pane of a MoviePlayer: a placeholder that fills its bounds with blue
// and frames them in black, takes the focus on a click, and calls the
// (inert) media hooks where a movie toolkit would act. MediaCreatePane
// (the class's CreatePane) makes it.
#pragma once
#include "ui/subpane/SubPane.h"

class RuntimeMedia : public SubPane {
 public:
  // shown: the control's Visible. The control's stored bounds are set from
  // the pane's.
  RuntimeMedia(SubPane* parent, int32_t panelIndex, const QN::Rect& bounds, RuntimeObject* player,
               bool shown);

  void Paint(Graphics* port) override;
  void DrawInto(Graphics* port, bool draw) override;
  void DrawChildren(Graphics* port) override;
  bool MouseDown(int32_t x, int32_t y, int32_t modifiers) override;
  bool CanTakeFocus() override;
  void SetBounds(const QN::Rect& rect, bool redraw) override;
  bool KeyDown(int32_t character, int32_t modifiers, int32_t keyCode) override { return false; }
  int32_t ChangeState(int32_t code) override;
  bool AdjustCursor(int32_t x, int32_t y) override { return true; }
  void InvalidateBounds(bool flag = true) override;

  bool ShownFlag() const { return mShown; }

 private:
  bool mShown;
  RuntimeObject* mPlayer;  // the owning control (not locked: it owns the pane)
};
