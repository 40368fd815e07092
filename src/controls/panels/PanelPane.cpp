// What the PagePanel and TabPanel panes share, and the PagePanel pane.
#include <algorithm>
#include <vector>

#include "ui/controlbase/Control.h"
#include "controls/panels/PagePanel.h"
#include "controls/panels/PanelPanes.h"

bool PanelPane::ChildPageShown(SubPane* child, bool show) {
  return show && child->PanelIndex() == CurrentPage();
}

// The children's pages may have changed while the pane was hidden.
void PanelPane::SetVisible(bool show) {
  if (show)
    for (SubPane* child : std::vector<SubPane*>(Children()))
      if (HasDescendant(child, false)) child->SetPageShown(ChildPageShown(child, PageShown()));
  ContainerPane::SetVisible(show);
}

// A control on a panel (number 1 up) that lies within the pane is one of
// its children, whatever its number; one on no panel stays outside.
bool PanelPane::Encloses(SubPane* pane, bool requireVisible, bool) {
  return pane->PanelIndex() >= 1 && ContainerPane::Encloses(pane, requireVisible, false);
}

void PanelPane::ShowCurrentPanel() {
  bool show = Visible() && PageShown();
  for (SubPane* child : std::vector<SubPane*>(Children()))
    if (HasDescendant(child, false)) child->SetPageShown(ChildPageShown(child, show));
}

void PanelPane::RenumberAbove(int32_t index, int32_t delta) {
  for (SubPane* child : std::vector<SubPane*>(Children())) {
    if (!HasDescendant(child, false) || child->PanelIndex() <= index) continue;
    int32_t number = child->PanelIndex() + delta;
    if (RuntimeObject* control = child->RunControl()) ControlTabPanelIndexSetter(control, 0, number);
    else child->SetPanelIndex(number);
  }
}

void PanelPane::ClosePanel(int32_t number) {
  std::vector<SubPane*> gathered;
  for (SubPane* child : Children())
    if (child->PanelIndex() == number) gathered.push_back(child);
  for (SubPane* child : gathered) {
    // Closing one control closes the controls inside it, which may be
    // among those gathered.
    if (!HasDescendant(child, false)) continue;
    if (RuntimeObject* control = child->RunControl()) ControlClose(control);
    else child->Close();
  }
}

// PagePanel

int32_t PagePanelPane::PanelCount() { return mControl ? PagePanelFields(mControl)->panelCount : 0; }

void PagePanelPane::SetCurrentPanel(int32_t v) {
  if (mControl) PagePanelFields(mControl)->value = v;
  mCurrent = v + 1;
  if (Visible()) ShowCurrentPanel();
}

void PagePanelPane::InsertPanel(int32_t index) {
  if (!mControl) return;
  int32_t count = ++PagePanelFields(mControl)->panelCount;
  if (index < 0 || index > count) return;
  RenumberAbove(index, 1);
  // The new panel takes the current position: it is shown (empty).
  if (index == mCurrent - 1) ShowCurrentPanel();
}

// The panel that moves into the removed one's place is shown; when the
// removed one was the last, the new last one is (none when no panel is
// left).
void PagePanelPane::RemovePanel(int32_t index) {
  if (!mControl) return;
  int32_t count = --PagePanelFields(mControl)->panelCount;
  if (!LockChain()) return;
  ClosePanel(index + 1);
  bool closed = UnlockChain();
  if (closed) return;
  RenumberAbove(index, -1);
  if (count <= 0) {
    mCurrent = 0;
    ShowCurrentPanel();
  } else if (index == mCurrent - 1 || mCurrent > count) {
    SetCurrentPanel(std::min(mCurrent - 1, count - 1));
  }
}
