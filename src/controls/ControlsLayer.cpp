/*
 * Hands this layer's functions to the lower layers that call them through registered hooks, so
 * that windows, menus, bindings, the message dialog and the debugger can work with controls. The
 * one public function does nothing but these registrations, and two small adapters fit control
 * accessors to the signatures the hooks expect.
 */
#include "controls/ControlsLayer.h"

#include "ui/controlbase/Control.h"
#include "ui/controlbase/ControlEvents.h"
#include "ui/controlbase/ControlTree.h"
#include "ui/controlbase/HigherControls.h"
#include "ui/controlbase/RuntimePaneDelegate.h"
#include "controls/container/ContainerControl.h"
#include "controls/editfield/EditFieldData.h"
#include "controls/embedded/EmbeddedWindowControl.h"
#include "controls/messagedialog/MessageDialogWindow.h"
#include "controls/panels/PagePanel.h"
#include "controls/plugins/PluginControlPanes.h"
#include "controls/radiobutton/RadioButtonGroupLock.h"
#include "runtime/binding/Binders.h"
#include "runtime/debugger/DebuggerStopHolds.h"
#include "ui/dialogs/MessageDialog.h"
#include "ui/menus/MenuDispatch.h"
#include "ui/subpane/SubPane.h"
#include "ui/windows/WindowObject.h"

namespace {

// Counted from 0, as the panel's Value (the pane counts from 1).
int32_t CurrentPage(RuntimeObject* c) { return PagePanelValueGetter(c, 0); }

// Spares the binder the accessor's second argument by always passing 0.
void SetEnabledByBinder(RuntimeObject* c, bool enabled) { controlEnabledSetter(c, 0, enabled); }

}  // namespace

void RegisterControlsLayer() {
  // The functions are matched by position, so their order must follow the link's members.
  RegisterHigherControlLink({EmbeddedWindowControlIsOne, EmbeddedWindowControlTemplate,
                             EmbeddedWindowControlNew, CurrentPage, WindowUpdatePanelVisibility});
  RegisterMenuControlHooks({EmbeddedWindowsOf, EmbeddedWindowOfFocus});
  RegisterContainerControlClass(ContainerControlClassDefinition);
  RegisterPluginControlPanes();
  RegisterBindingControlHooks({IsControl, SetEnabledByBinder});
  SetDataSourceTaker(EditFieldTakeDataSource);
  SetMessageDialogWindowRunner(MessageDialogWindowRun);
  RegisterDebuggerStopHold(kStopHoldRadioGroups, RadioButtonGroupLock, RadioButtonGroupUnlock);
}
