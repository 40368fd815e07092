// The TabPanel's entry points: its pane's creation with the first tabs,
// the tabs' captions, Value, and its end.
#include <vector>

#include "builtins/text/EndOfLine.h"
#include "ui/controlbase/Control.h"
#include "controls/panels/PagePanel.h"
#include "controls/panels/PanelPanes.h"
#include "controls/panels/RuntimeTabPanelRouter.h"
#include "objects/exceptions/ExceptionClasses.h"
#include "objects/exceptions/ExceptionRaise.h"
#include "support/strings/String.h"

namespace {

// A pane that is not closing.
TabPanel* TabPane(RuntimeObject* panel) {
  // Only the caption routines use this stricter lookup; the others cast the pane directly and also
  // reach one that is closing.
  TabPanel* pane = dynamic_cast<TabPanel*>(ControlPane(panel));
  return pane && !pane->Closing() ? pane : nullptr;
}

void RaiseOutOfBounds() { RuntimeRaiseNewException(OutOfBoundsExceptionClassDefinition()); }

// The captions of a tab definition: the pieces between carriage returns
// (line endings of any kind count as one), an empty piece between two of
// them too, but not the empty piece after the last.
std::vector<string> TabCaptions(stringStorage* definition) {
  std::vector<string> captions;
  if (!definition) return captions;
  string cr("\r");
  // After this the loop has a single byte to look for. Adopt takes over the storage the call
  // returns, so text releases it.
  string text = string::Adopt(RuntimeReplaceLineEndings(definition, cr.Storage()));
  const unsigned char* bytes = text.IsEmpty() ? nullptr : text.Storage()->mBuffer + 1;
  int32_t n = text.Length(), start = 0;
  // i runs up to n itself, so that the end of the text closes a last piece that has no carriage
  // return after it.
  for (int32_t i = 0; i <= n; ++i) {
    if (i < n && bytes[i] != '\r') continue;
    // A carriage return closes a piece even when it is empty, but the end of the text only closes
    // one with characters in it. "A\r\rB" gives "A", "" and "B"; "A\r" gives just "A".
    if (i < n || i > start) captions.push_back(string(bytes + start, i - start, text.Encoding()));
    start = i + 1;
  }
  return captions;
}

}  // namespace

void TabPanelCreatePane(RuntimeObject* panel) {
  ControlPaneSite site = ControlPaneSiteOf(panel);
  if (!site.window) return;
  TabPanelObject* t = TabPanelFields(panel);
  // A router left from an earlier pane is used again; it stores nothing but the control.
  if (!t->router) t->router = new RuntimeTabPanelRouter(panel);
  FontSpec font;
  FontSpecFromControlFields(&font, panel, offsetof(TabPanelObject, font));
  TabPanel* pane = TabPanelNewPane(t->router, font, site.window, site.panelIndex, site.bounds,
                                   panel, t->facing, site.visible);
  ControlPlacePane(panel, pane);
  // The stored definition is turned into tabs here, one for each caption, in order.
  for (const string& caption : TabCaptions(t->tabDefinition)) pane->AppendTab(caption);
}

extern "C" {

void tabPanelDestructor(RuntimeObject* panel) {
  TabPanelObject* t = TabPanelFields(panel);
  // The temporary string takes over the field's lock and drops it at the end of the statement. The
  // fields are cleared below because they would otherwise point at released storage.
  string::Adopt(t->tabDefinition);
  string::Adopt(t->font.textFont);
  t->tabDefinition = t->font.textFont = nullptr;
  // A pane that outlives its control (closed, and going once its last
  // event returns) reports to nobody.
  if (TabPanel* pane = dynamic_cast<TabPanel*>(ControlPane(panel))) {
    // The pane must let go of the router before the delete below, or a late report would reach a
    // deleted object.
    pane->ForgetDelegate();
    pane->ForgetControl();
  }
  delete t->router;
  t->router = nullptr;
}

int32_t tabPanelValueGetter(RuntimeObject* panel, int32_t) {
  TabPanel* pane = dynamic_cast<TabPanel*>(ControlPane(panel));
  // Reads the pane and not the stored value, so a Value set before the pane exists still reads as
  // 0.
  return pane ? pane->GetCurrentTab() - 1 : 0;
}

void tabPanelValueSetter(RuntimeObject* panel, int32_t, int32_t value) {
  if (!panel) return;
  PagePanelFields(panel)->value = value;
  TabPanel* pane = dynamic_cast<TabPanel*>(ControlPane(panel));
  if (!pane) return;
  // Unlike a PagePanel, which falls back to its last panel, a TabPanel raises for a value out of
  // range. With 3 tabs, 0 to 2 pass and select tabs 1 to 3.
  if (value < 0 || value >= pane->TabCount()) {
    RaiseOutOfBounds();
    return;
  }
  // The pane reports the change to the router, which shows the tab's children and raises Change.
  pane->SetCurrentTab(value + 1);
}

stringStorage* tabPanelCaptionGetter(RuntimeObject* panel, int32_t index) {
  TabPanel* pane = TabPane(panel);
  if (!pane) return nullptr;
  if (index < 0 || index >= pane->TabCount()) {
    RaiseOutOfBounds();
    return nullptr;
  }
  // Caption returns a temporary string, so its storage is taken out for the caller before the
  // temporary goes.
  return pane->Caption(index).ExtractStringStorage();
}

void tabPanelCaptionSetter(RuntimeObject* panel, int32_t index, stringStorage* name) {
  TabPanel* pane = TabPane(panel);
  if (!pane) return;
  if (index < 0 || index >= pane->TabCount()) {
    RaiseOutOfBounds();
    return;
  }
  pane->SetCaption(index, string(name));
}

// PagePanelAppendPage comes here with a null name, as that call has no caption to give.
void TabPanelAppendTab(RuntimeObject* panel, stringStorage* name) {
  TabPanel* pane = dynamic_cast<TabPanel*>(ControlPane(panel));
  if (!pane) return;
  pane->AppendTab(string(name));
  PaneInvalidate(pane);
}

void TabPanelInsertTab(RuntimeObject* panel, int32_t index, stringStorage* name) {
  TabPanel* pane = dynamic_cast<TabPanel*>(ControlPane(panel));
  if (!pane) return;
  // An index equal to the tab count is allowed and adds the tab at the end, whereas removing needs
  // an index below the count.
  if (index < 0 || index > pane->TabCount()) {
    RaiseOutOfBounds();
    return;
  }
  pane->InsertTab(index, string(name));
}

void TabPanelRemoveTab(RuntimeObject* panel, int32_t index) {
  TabPanel* pane = dynamic_cast<TabPanel*>(ControlPane(panel));
  if (!pane) return;
  if (index < 0 || index >= pane->TabCount()) {
    RaiseOutOfBounds();
    return;
  }
  pane->RemoveTab(index);
}

int32_t TabPanelTabClickedOn(RuntimeObject* panel, int32_t x, int32_t y) {
  TabPanel* pane = dynamic_cast<TabPanel*>(ControlPane(panel));
  // -1 stands for a missing pane as well as for a point on no tab.
  return pane ? pane->TabHitTest(x, y) : -1;
}

}  // extern "C"
