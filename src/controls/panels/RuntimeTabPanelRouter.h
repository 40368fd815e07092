// The TabPanel's router: the delegate of a TabPanel control's pane, which
// turns the pane's reports into the control's events. A change of tab
// first shows the children of the new tab, then raises Change. The control
// owns its router; the router holds the control while an event runs.
#pragma once
#include "controls/panels/PanelPanes.h"
#include "objects/core/RuntimeObject.h"

class RuntimeTabPanelRouter : public TabPanelDelegate {
 public:
  explicit RuntimeTabPanelRouter(RuntimeObject* panel) : mPanel(panel) {}

  void PageChanged(TabPanel* pane) override;
  void GotFocus(TabPanel* pane) override;
  void LostFocus(TabPanel* pane) override;
  bool MouseDown(TabPanel* pane, int32_t x, int32_t y) override;
  void MouseDrag(TabPanel* pane, int32_t x, int32_t y) override;
  void MouseUp(TabPanel* pane, int32_t x, int32_t y) override;

 private:
  RuntimeObject* mPanel;
};
