#include "controls/plugins/PluginControlPanes.h"

#include "ui/controlbase/Control.h"
#include "runtime/plugins/PluginControls.h"
#include "ui/plugins/RuntimeCustomControlPane.h"
#include "ui/subpane/PaneRef.h"
#include "ui/windows/RuntimeViewWindow.h"

namespace {

RuntimeCustomControlPane* CustomPaneOf(RuntimeObject* control) {
  return IsControl(control) ? dynamic_cast<RuntimeCustomControlPane*>(ControlPane(control))
                            : nullptr;
}

void Invalidate(RuntimeObject* control) {
  if (RuntimeCustomControlPane* pane = CustomPaneOf(control))
    if (!pane->Closing()) pane->InvalidateBounds(true);
}

// The pane lies on the control's window when it has one (inside the
// control named as its initial parent); the control base then links the
// two (ControlAttach).
void CreatePane(RuntimeObject* control, LoadedControl* loaded) {
  if (!IsControl(control)) return;
  ControlPaneSite site = ControlPaneSiteOf(control);
  ControlPlacePane(control, new RuntimeCustomControlPane(site.window, site.panelIndex,
                                                         site.bounds, control, loaded));
}

// The close callback still sees its control; a pane that outlives the
// close (locked by a call in progress) calls it no more.
void ClosePane(RuntimeObject* control) {
  RuntimeCustomControlPane* pane = CustomPaneOf(control);
  if (!pane || pane->Closing()) return;
  PaneRef alive(pane);
  pane->Close();
  ControlFieldsOf(control)->pane = nullptr;
  if (alive && pane->Owner() == control) pane->DetachOwner();
}

void DetachPane(RuntimeObject* control) {
  RuntimeCustomControlPane* pane = CustomPaneOf(control);
  if (pane && pane->Owner() == control) pane->DetachOwner();
}

}  // namespace

void RegisterPluginControlPanes() {
  PluginControlPaneHooks hooks = {};
  hooks.controlClass = ControlClassDefinition;
  hooks.rectControlClass = RectControlClassDefinition;
  hooks.invalidate = Invalidate;
  hooks.createPane = CreatePane;
  hooks.closePane = ClosePane;
  hooks.detachPane = DetachPane;
  RegisterPluginControlPaneHooks(hooks);
}
