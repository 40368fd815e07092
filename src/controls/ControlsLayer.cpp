#include "controls/ControlsLayer.h"

#include "ui/controlbase/Control.h"
#include "ui/controlbase/ControlEvents.h"
#include "ui/controlbase/ControlMenus.h"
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
#include "ui/menus/ContextualClick.h"
#include "ui/menus/MenuDispatch.h"
#include "ui/subpane/PaneControlLink.h"
#include "ui/subpane/SubPane.h"
#include "ui/windows/RuntimeViewWindow.h"
#include "ui/windows/WindowControlLink.h"
#include "ui/windows/WindowObject.h"

// The window layer names unindexed controls without seeing this layer's
// header: its mark must be this header's.
static_assert(kControlNoIndex == QN_CONTROL_NO_INDEX, "one unindexed control mark");

namespace {

ControlObject* F(RuntimeObject* control) { return ControlFieldsOf(control); }

int32_t Index(RuntimeObject* c) { return F(c)->index; }
void SetIndex(RuntimeObject* c, int32_t index) { F(c)->index = index; }
string Name(RuntimeObject* c) { return string(F(c)->name); }
void SetName(RuntimeObject* c, const string& name) {
  string old = string::Adopt(F(c)->name);
  F(c)->name = name.ExtractStringStorage();
}
RuntimeObject* Window(RuntimeObject* c) { return F(c)->view; }
void SetWindow(RuntimeObject* c, RuntimeObject* window, RuntimeViewWindow* view) {
  F(c)->view = window;
  F(c)->nativeWindow = view;
}
void SendOpen(RuntimeObject* c) { ControlOpenEvent.Raise(c); }
void SendClose(RuntimeObject* c) { ControlCloseEvent.Raise(c); }
void CreatedByNew(RuntimeObject*) {}
void Bounds(RuntimeObject* c, QN::Rect* out) { *out = ControlBoundsOf(c); }
int32_t PanelIndex(RuntimeObject* c) { return F(c)->tabPanelIndex; }
void SetPanelIndex(RuntimeObject* c, int32_t index) { ControlTabPanelIndexSetter(c, 0, index); }
// A TabPanel is a PagePanel too.
bool IsPagePanel(RuntimeObject* c) {
  SubPane* pane = ControlPane(c);
  return pane && (pane->IsPagePanel() || pane->IsTabPanel());
}
// Counted from 0, as the panel's Value (the pane counts from 1).
int32_t CurrentPage(RuntimeObject* c) { return PagePanelValueGetter(c, 0); }
bool SetInitialParent(RuntimeObject* c, const string& name) {
  RuntimeObject* before = F(c)->initialParent;
  F(c)->initialParent = nullptr;
  ControlInitialParentSetter(c, 0, name.Storage());
  if (F(c)->initialParent) return true;
  F(c)->initialParent = before;
  return false;
}
void AttachAtTop(RuntimeObject* c) {
  ControlAttach(c);
  ControlParentSetter(c, 0, nullptr);
}
void RefreshVisible(RuntimeObject* c) { ControlVisibleSetter(c, 0, F(c)->visible); }
void AddMenuHandler(RuntimeObject* c, const string& name, void* handler) {
  ControlAddMenuHandler(c, name.Storage(), handler);
}
void SetVisible(RuntimeObject* c, bool visible) { ControlVisibleSetter(c, 0, visible); }

bool MouseInside(RuntimeObject* c) { return F(c)->mouseInside; }
void MouseEnter(RuntimeObject* c) {
  F(c)->mouseInside = 1;
  if (IsRectControl(c)) ControlMouseEnterEvent.Raise(c);
}
void MouseExit(RuntimeObject* c) {
  F(c)->mouseInside = 0;
  if (IsRectControl(c)) ControlMouseExitEvent.Raise(c);
}
void MouseMove(RuntimeObject* c, int32_t x, int32_t y) {
  if (IsRectControl(c)) ControlMouseMoveEvent.Raise(c, x, y);
}

void RegisterWindowLink() {
  // The embedding control itself comes from the window layer's own answer.
  WindowControlLink link = WindowControls();
  link.isControl = IsControl;
  link.isEmbeddedWindowControl = IsEmbeddedWindowControl;
  link.index = Index;
  link.setIndex = SetIndex;
  link.name = Name;
  link.setName = SetName;
  link.window = Window;
  link.setWindow = SetWindow;
  link.pane = ControlPane;
  link.attach = ControlAttach;
  link.sendOpen = SendOpen;
  link.sendClose = SendClose;
  link.setCreatedByNew = CreatedByNew;
  link.bounds = Bounds;
  link.setBounds = ControlMoveTo;
  link.panelIndex = PanelIndex;
  link.setPanelIndex = SetPanelIndex;
  link.isPagePanel = IsPagePanel;
  link.currentPage = CurrentPage;
  link.setInitialParent = SetInitialParent;
  link.attachAtTop = AttachAtTop;
  link.refreshVisible = RefreshVisible;
  link.addMenuHandler = AddMenuHandler;
  link.setVisible = SetVisible;
  link.mouseInside = MouseInside;
  link.mouseEnter = MouseEnter;
  link.mouseExit = MouseExit;
  link.mouseMove = MouseMove;
  link.setFocus = RuntimeSetFocus;
  link.drawInto = RuntimeControlDrawInto;
  link.newEmbeddedWindowControl = EmbeddedWindowControlNew;
  link.embeddedWindow = EmbeddedWindowControlWindow;
  link.updatePanelVisibility = WindowUpdatePanelVisibility;
  RegisterWindowControlLink(link);
}

uint32_t LockFlags(RuntimeObject* c) {
  if (!IsControl(c)) return 0;
  ControlObject* f = F(c);
  return (f->lockLeft ? kLockLeft : 0) | (f->lockTop ? kLockTop : 0) |
         (f->lockRight ? kLockRight : 0) | (f->lockBottom ? kLockBottom : 0);
}

void StoreBounds(RuntimeObject* c, const QN::Rect& bounds) {
  if (IsControl(c)) ControlStoreBounds(c, bounds);
}

void SetEnabledByBinder(RuntimeObject* c, bool enabled) { controlEnabledSetter(c, 0, enabled); }

}  // namespace

void RegisterControlsLayer() {
  RegisterHigherControlLink({EmbeddedWindowControlIsOne, EmbeddedWindowControlTemplate});
  RegisterWindowLink();
  RegisterPaneControlFields({LockFlags, StoreBounds});
  RegisterMenuControlHooks({ControlFocusMenuHandler, EmbeddedWindowsOf, EmbeddedWindowOfFocus});
  RegisterControlContextualClick(ControlContextualClickAt);
  RegisterContainerControlClass(ContainerControlClassDefinition);
  RegisterPluginControlPanes();
  RegisterBindingControlHooks({IsControl, SetEnabledByBinder});
  SetDataSourceTaker(EditFieldTakeDataSource);
  SetMessageDialogWindowRunner(MessageDialogWindowRun);
  RegisterDebuggerStopHold(kStopHoldRadioGroups, RadioButtonGroupLock, RadioButtonGroupUnlock);
}
