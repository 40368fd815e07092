/*
 * Connects plug-in controls to their panes by handing the plug-in host four functions: create,
 * redraw, close and detach. Apart from creation, each looks the pane up anew through the window
 * layer's links and does nothing when the control has no custom pane.
 */
#include "ui/plugins/PluginControlPanes.h"

#include "runtime/plugins/PluginControls.h"
#include "ui/plugins/PluginControlAccess.h"
#include "ui/plugins/RuntimeCustomControlPane.h"
#include "ui/subpane/PaneRef.h"
#include "ui/windows/RuntimeViewWindow.h"
#include "ui/windows/WindowControlLink.h"
#include "ui/windows/WindowObject.h"

namespace {

RuntimeCustomControlPane* CustomPaneOf(RuntimeObject* control) {
  SubPane* pane = WindowControls().pane ? WindowControls().pane(control) : nullptr;
  // Null for a control without a pane and for a pane of another kind.
  return dynamic_cast<RuntimeCustomControlPane*>(pane);
}

void Invalidate(RuntimeObject* control) {
  if (RuntimeCustomControlPane* pane = CustomPaneOf(control))
    if (!pane->Closing()) pane->InvalidateBounds(true);
}

void CreatePane(RuntimeObject* control, LoadedControl* loaded) {
  const WindowControlLink& link = WindowControls();
  QN::Rect bounds = {0, 0, 0, 0};
  if (link.bounds) link.bounds(control, &bounds);
  int32_t panel = link.panelIndex ? link.panelIndex(control) : 0;
  RuntimeObject* window = link.window ? link.window(control) : nullptr;
  SubPane* parent = window ? reinterpret_cast<WindowObject*>(window)->nativeWindow : nullptr;
  RuntimeCustomControlPane* pane =
      new RuntimeCustomControlPane(parent, panel, bounds, control, loaded);
  pane->SetRunControl(control);
  // Recorded once the constructor is done, so the control's open callback runs before this.
  PluginControlStates().setPane(control, pane);
}

// The close callback still sees its control; a pane that outlives the
// close (locked by a call in progress) calls it no more.
void ClosePane(RuntimeObject* control) {
  RuntimeCustomControlPane* pane = CustomPaneOf(control);
  if (!pane || pane->Closing()) return;
  // Close may delete the pane; the reference tells whether it can still be asked for its owner.
  PaneRef alive(pane);
  pane->Close();
  if (alive && pane->Owner() == control) pane->DetachOwner();
}

void DetachPane(RuntimeObject* control) {
  RuntimeCustomControlPane* pane = CustomPaneOf(control);
  // A pane that now belongs to another control, or to none, is left alone.
  if (pane && pane->Owner() == control) pane->DetachOwner();
}

}  // namespace

void RegisterPluginControlPanes() {
  PluginControlPaneHooks hooks = {};
  hooks.invalidate = Invalidate;
  hooks.createPane = CreatePane;
  hooks.closePane = ClosePane;
  hooks.detachPane = DetachPane;
  RegisterPluginControlPaneHooks(hooks);
}
