/*
 * Answers plug-ins' calls about a control by going from the control object to its pane. PaneOf
 * gives null both for an object that is no control and for a control without a pane, so the calls
 * that can fall back on stored fields test IsControl first, while those that need a pane rely on
 * PaneOf alone. No state is kept here between calls.
 */
#include "controls/plugins/PluginControlAccess.h"

#include "ui/controlbase/Control.h"

#include "graphics/port/Graphics.h"
#include "graphics/pictures/RuntimeGraphics.h"
#include "runtime/loop/MainLoopViews.h"
#include "ui/subpane/SubPane.h"
#include "ui/windows/RuntimeViewWindow.h"
#include "ui/windows/WindowEmbedding.h"
#include "ui/windows/WindowObject.h"

namespace {

// Only controls have the fields read below.
SubPane* PaneOf(RuntimeObject* ctl) { return IsControl(ctl) ? ControlPane(ctl) : nullptr; }

}  // namespace

extern "C" {

// For an object that is no control, *out keeps what the caller had in it.
void PluginGetControlBounds(RuntimeObject* ctl, QN::Rect* out) {
  if (!IsControl(ctl) || !out) return;
  SubPane* pane = PaneOf(ctl);
  *out = pane ? pane->Bounds() : ControlBoundsOf(ctl);
}

// An alias must name a symbol defined in this same source file, and extern "C" keeps that name
// unmangled.
void GetControlBounds(RuntimeObject* ctl, QN::Rect* out)
    __attribute__((alias("PluginGetControlBounds")));

uint8_t GetControlVisible(RuntimeObject* ctl) {
  if (!IsControl(ctl)) return 0;
  SubPane* pane = PaneOf(ctl);
  return (pane ? pane->Visible() : ControlFieldsOf(ctl)->visible != 0) ? 1 : 0;
}

void SetControlVisible(RuntimeObject* ctl, uint32_t visible) {
  // The comparison looks at all 32 bits: 256 counts as true, though its low byte is 0.
  if (IsControl(ctl)) ControlVisibleSetter(ctl, 0, visible != 0);
}

uint8_t GetTabPanelVisible(RuntimeObject* ctl) {
  SubPane* pane = PaneOf(ctl);
  return pane && pane->PageShown() ? 1 : 0;
}

uint8_t QUILGetControlEnabled(RuntimeObject* ctl) {
  if (!IsControl(ctl)) return 0;
  SubPane* pane = PaneOf(ctl);
  return (pane ? pane->Enabled() : ControlFieldsOf(ctl)->enabled != 0) ? 1 : 0;
}

uint8_t QUILGetControlFocus(RuntimeObject* ctl) {
  SubPane* pane = PaneOf(ctl);
  return pane && RuntimeGetFocusView() == pane ? 1 : 0;
}

// Acts only on a change. WindowClearKeyboardFocus takes no control, so without the focused test,
// clearing this control's focus would take it from whichever view has it.
void QUILSetControlFocus(RuntimeObject* ctl, uint8_t focus) {
  SubPane* pane = PaneOf(ctl);
  if (!pane) return;
  bool focused = RuntimeGetFocusView() == pane;
  if (focus && !focused)
    SubPane::SetFocus(pane);
  else if (!focus && focused)
    WindowClearKeyboardFocus();
}

RuntimeObject* QUILGetControlGraphics(RuntimeObject* ctl) {
  SubPane* pane = PaneOf(ctl);
  if (!pane) return nullptr;
  Graphics* port = pane->NewGraphics();
  return port ? GraphicsObjectNew(port) : nullptr;
}

void QUILInvalidateControl(RuntimeObject* ctl) {
  if (SubPane* pane = PaneOf(ctl)) pane->InvalidateBounds(true);
}

void QUILInvalidateControlRect(RuntimeObject* ctl, int32_t left, int32_t top, int32_t right,
                               int32_t bottom) {
  if (SubPane* pane = PaneOf(ctl)) PaneRefreshRect(pane, left, top, right, bottom);
}

GtkWidget* QUILGetControlHandle(RuntimeObject* ctl) {
  SubPane* pane = PaneOf(ctl);
  return pane ? pane->GetWidget() : nullptr;
}

stringStorage* QUILGetControlName(RuntimeObject* ctl) {
  if (!IsControl(ctl)) return nullptr;
  return string(ControlFieldsOf(ctl)->name).ExtractStringStorage();
}

// A pane knows its parent pane but not that pane's control, so the window's controls are searched
// for the one whose pane matches.
RuntimeObject* QUILGetControlParent(RuntimeObject* ctl) {
  SubPane* pane = PaneOf(ctl);
  RuntimeObject* window = pane ? ControlFieldsOf(ctl)->view : nullptr;
  if (!pane || !window) return nullptr;
  SubPane* parent = pane->GetParent();
  if (!parent || parent->IsWindow()) return nullptr;
  WindowControlMap* controls = reinterpret_cast<WindowObject*>(window)->controls;
  if (!controls) return nullptr;
  for (const auto& entry : *controls)
    if (entry.second != ctl && PaneOf(entry.second) == parent) return entry.second;
  return nullptr;
}

// Reads the control's own field, so it needs no pane, unlike QUILGetControlParent.
RuntimeObject* getControlWindow(RuntimeObject* ctl) {
  if (!IsControl(ctl)) return nullptr;
  return WindowTopLevel(ControlFieldsOf(ctl)->view);
}

void QUILSetAccelerator(RuntimeObject*, stringStorage*) {}

}  // extern "C"
