// The pane of every plug-in control: a SubPane whose drawing, mouse, keys,
// focus and state changes go to the behaviour callbacks of the control's
// record. A slot the plug-in leaves empty keeps what a plain SubPane does
// (a plain drawing area that draws nothing and takes no click).
//
// Calls into the plug-in that may run application code (mouse, keys,
// entering and leaving) lock the pane chain and the owning control for the
// call: a control closed from inside such a call is destroyed after it.
#pragma once
#include <stdint.h>

#include "runtime/plugins/PluginControls.h"
#include "ui/subpane/SubPane.h"

class PluginIdleTask;

class RuntimeCustomControlPane : public SubPane {
 public:
  // owner: the plug-in control (not locked: it owns the pane). Calls the
  // record's open callback, then makes the widget: the control's own
  // (controlHandle) or a drawing area, put on the window.
  RuntimeCustomControlPane(SubPane* parent, int32_t panelIndex, const QN::Rect& bounds,
                           RuntimeObject* owner, LoadedControl* loaded);
  ~RuntimeCustomControlPane() override;

  // Pane
  void Paint(Graphics* port) override;
  bool MouseDown(int32_t x, int32_t y, int32_t modifiers) override;
  int32_t MouseDrag(int32_t x, int32_t y) override;
  // x and y are the pane's own; the plug-in gets window coordinates.
  void MouseMove(int32_t x, int32_t y) override;
  void MouseUp(int32_t x, int32_t y) override;
  void MouseEnter() override;
  void MouseExit() override;
  void FocusGained() override;
  void FocusLost() override;

  // SubPane
  void Close() override;
  bool CanTakeFocus() override;
  void SetBounds(const QN::Rect& rect, bool redraw) override;
  void SetEnabled(bool enable, bool redraw) override;
  void SetVisible(bool show) override;
  bool KeyDown(int32_t character, int32_t modifiers, int32_t keyCode) override;
  bool AdjustCursor(int32_t x, int32_t y) override;
  void InvalidateBounds(bool flag = true) override;
  bool AdjustInvalidRect(QN::Rect* rect) override;
  void DrawChildren(Graphics* port) override;
  // 2000 is the control's action: the action callback with 0, served (1)
  // with or without it. Every other code goes on to SubPane.
  int32_t ChangeState(int32_t code) override;
  bool PaneExtraNotice() override;
  // The menu-enabling pass: the control's notice slot, then up the chain
  // as for any pane.
  bool EnableMenuItems() override;
  int32_t ParentChainQuery(int32_t value) override;
  // The wheel over the control: its event slot with (x, y, delta) in window
  // coordinates, bracketed; false without the slot.
  bool MouseWheel(int32_t x, int32_t y, int32_t delta) override;

  RuntimeObject* Owner() const { return mOwner; }
  // The control is going away: the pane no longer calls it.
  void DetachOwner() { mOwner = nullptr; }
  // The idle task's work: the idle callback, every 10 ticks.
  void ServeIdle();

 private:
  const QUILcontrolBehaviour* Behaviour() const;
  uint32_t RecordFlags() const;
  // Tells the plug-in of a state change (2 enabled, 4 visible, 8 bounds).
  void StateChanged(int32_t what);
  // Draws through the callback with a Graphics object on the port.
  void CallDrawing(void (*callback)(void*, void*), Graphics* port);

  RuntimeObject* mOwner;
  LoadedControl* mLoaded;
  PluginIdleTask* mIdleTask = nullptr;
};

// How far beyond its bounds a plug-in control is redrawn on every side.
constexpr int32_t kCustomControlInvalidMargin = 4;
