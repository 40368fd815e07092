// The PagePanel's entry points. Each takes the TabPanel's way for a
// TabPanel (TabPanel.cpp) where the two differ.
#include "controls/panels/PagePanel.h"

#include "ui/controlbase/Control.h"
#include "controls/panels/PanelPanes.h"
#include "objects/classes/DefinitionQueries.h"
#include "objects/core/ObjectRef.h"
#include "objects/exceptions/ExceptionClasses.h"
#include "objects/exceptions/ExceptionRaise.h"
#include "ui/windows/WindowObject.h"

namespace {

// Null both when the control has no pane and when its pane is a TabPanel, so callers that must
// tell the two apart also ask TabPane or IsTabPanelControl.
PagePanelPane* PagePane(RuntimeObject* panel) {
  return dynamic_cast<PagePanelPane*>(ControlPane(panel));
}
TabPanel* TabPane(RuntimeObject* panel) { return dynamic_cast<TabPanel*>(ControlPane(panel)); }

}  // namespace

// Goes by the class, not the pane, so the answer is the same before a pane exists.
bool IsTabPanelControl(RuntimeObject* control) {
  return control && RuntimeObjectIsaDefinition(control, TabPanelClassDefinition());
}

extern "C" {

// On no window the panel has no pane.
void PagePanelCreatePane(RuntimeObject* panel) {
  if (!panel) return;
  // This test has to come first: a TabPanel also passes the PagePanel class test below and would
  // get a PagePanelPane.
  if (IsTabPanelControl(panel)) {
    TabPanelCreatePane(panel);
    return;
  }
  if (!RuntimeObjectIsaDefinition(panel, PagePanelClassDefinition())) return;
  ControlPaneSite site = ControlPaneSiteOf(panel);
  if (!site.window) return;
  ControlPlacePane(panel, new PagePanelPane(site.window, site.panelIndex, site.bounds, panel));
}

void PagePanelAppendPage(RuntimeObject* panel) {
  if (IsTabPanelControl(panel)) {
    TabPanelAppendTab(panel, nullptr);
    return;
  }
  // A panel is no more than a number that children carry, so raising the count is the whole
  // append: no child is renumbered and the current panel stays.
  if (PagePane(panel)) PagePanelFields(panel)->panelCount++;
}

void PagePanelInsertPage(RuntimeObject* panel, int32_t index) {
  if (IsTabPanelControl(panel)) {
    TabPanelInsertTab(panel, index, nullptr);
    return;
  }
  PagePanelPane* pane = PagePane(panel);
  if (!pane) return;
  // An index equal to the count is allowed and adds at the end: with 3 panels, 0 to 3 pass.
  if (index < 0 || index > PagePanelFields(panel)->panelCount) {
    RuntimeRaiseNewException(OutOfBoundsExceptionClassDefinition());
    return;
  }
  // The pane raises panelCount itself. Inserting at 1 turns child numbers 2 and 3 into 3 and 4,
  // which leaves number 2 for the new panel.
  pane->InsertPanel(index);
}

void PagePanelRemovePage(RuntimeObject* panel, int32_t index) {
  PagePanelPane* pane = PagePane(panel);
  if (!pane) {
    if (IsTabPanelControl(panel)) TabPanelRemoveTab(panel, index);
    return;
  }
  if (index < 0 || index >= pane->PanelCount()) {
    RuntimeRaiseNewException(OutOfBoundsExceptionClassDefinition());
    return;
  }
  pane->RemovePanel(index);
}

int32_t PagePanelCountGetter(RuntimeObject* panel, int32_t) {
  // Without a pane the count reads 0, even when panelCount already holds a stored number.
  if (!ControlPane(panel)) return 0;
  if (TabPanel* tabs = TabPane(panel)) return tabs->TabCount();
  return PagePanelFields(panel)->panelCount;
}

int32_t PagePanelValueGetter(RuntimeObject* panel, int32_t) {
  SubPane* pane = ControlPane(panel);
  // Panes count from 1 and Value from 0. A PagePanel with no panels left has current page 0 and so
  // reads -1.
  return pane ? pane->CurrentPage() - 1 : 0;
}

// Any Value outside the panels (a negative one too) selects the last one;
// Change follows even when the panel stays the same.
void PagePanelValueSetter(RuntimeObject* panel, int32_t, int32_t value) {
  if (!panel) return;
  PagePanelFields(panel)->value = value;
  if (TabPanel* tabs = TabPane(panel)) {
    // Change is not raised here, because the tab pane reports the new tab to its router, which
    // raises it.
    tabs->SetCurrentTab(value + 1);
    return;
  }
  PagePanelPane* pane = PagePane(panel);
  if (!pane) return;
  int32_t count = PagePanelFields(panel)->panelCount;
  // The unsigned compare catches both ends at once, since -1 becomes 4294967295. With 3 panels, -1
  // and 7 both become 2; with none, the value becomes -1 and the pane's current number 0.
  if ((uint32_t)value >= (uint32_t)count) value = count - 1;
  pane->SetCurrentPanel(value);
  PagePanelChangeEvent.Raise(panel);
}

void WindowUpdatePanelVisibility(RuntimeObject* window) {
  if (!window) return;
  for (ObjectRef& control : WindowControlObjects(window)) {
    if (!IsControl(control.Get())) continue;
    if (PanelPane* pane = dynamic_cast<PanelPane*>(ControlPane(control.Get()))) {
      SubPane* parent = pane->GetParent();
      // The parent decides whether the page is shown: a panel with number 2 inside a PagePanel
      // whose current panel is 1 gets false, and its own children hide with it.
      pane->SetPageShown(parent ? parent->ChildPageShown(pane, parent->Shown()) : true);
    }
  }
}

}  // extern "C"
