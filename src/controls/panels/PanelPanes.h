// The panes of the PagePanel and the TabPanel. Both are containers whose
// children carry a panel number (1 up) and are shown exactly when that
// number is the current panel and the panel pane itself is on a page that
// is shown; the children of other panels are hidden.
//
// PanelPane holds what the two share: the children's visibility, the
// containment test (a control with a panel number lying within the pane
// lands in it), and renumbering the children when a panel is inserted or
// removed (the children of a removed panel are closed). The PagePanel pane
// draws nothing and keeps its current panel itself; the TabPanel pane is a
// GtkNotebook (TabPanelPane.cpp) whose current tab is the current panel
// and which reports to a delegate (the control's router).
#pragma once
#include <stdint.h>

#include "controls/reports/PaneReports.h"
#include "graphics/fonts/FontSpec.h"
#include "objects/core/RuntimeObject.h"
#include "support/strings/String.h"
#include "ui/subpane/SubPane.h"

class PanelPane : public ContainerPane {
 public:
  PanelPane(SubPane* parent, int32_t panelIndex, const QN::Rect& bounds, RuntimeObject* control)
      : ContainerPane(parent, panelIndex, bounds), mControl(control) {}

  bool ChildPageShown(SubPane* child, bool show) override;
  void SetVisible(bool show) override;
  bool Encloses(SubPane* pane, bool requireVisible, bool requireSamePanel) override;

  // Shows the children of the current panel and hides the others, as the
  // pane's own page state says (hidden while the pane is hidden).
  void ShowCurrentPanel();
  // Every child numbered above index (counted from 0) moves by delta.
  void RenumberAbove(int32_t index, int32_t delta);
  // Closes the children of panel number (1 up), their controls first.
  void ClosePanel(int32_t number);

  RuntimeObject* Control() const { return mControl; }
  // The control is going: the pane reaches it no more.
  void ForgetControl() { mControl = nullptr; }

 protected:
  RuntimeObject* mControl;  // not locked
};

class PagePanelPane : public PanelPane {
 public:
  PagePanelPane(SubPane* parent, int32_t panelIndex, const QN::Rect& bounds,
                RuntimeObject* control)
      : PanelPane(parent, panelIndex, bounds, control) {}

  bool IsPagePanel() override { return true; }
  int32_t CurrentPage() override { return mCurrent; }
  bool LetsClicksThrough() override { return true; }

  int32_t PanelCount();
  // Panel v (counted from 0) becomes the current one.
  void SetCurrentPanel(int32_t v);
  void InsertPanel(int32_t index);
  void RemovePanel(int32_t index);

 private:
  int32_t mCurrent = 1;  // the current panel number, 1 up; 0 for none
};

class TabPanel;

// What a TabPanel pane reports; every operation does nothing by default.
class TabPanelDelegate {
 public:
  virtual ~TabPanelDelegate() = default;
  // The current tab changed (by the user, or by the control).
  virtual void PageChanged(TabPanel* pane) {}
  virtual void GotFocus(TabPanel* pane) {}
  virtual void LostFocus(TabPanel* pane) {}
  // x, y in window-content coordinates; true claims the click.
  virtual bool MouseDown(TabPanel* pane, int32_t x, int32_t y) { return false; }
  // The drags and the release of a click MouseDown claimed.
  virtual void MouseDrag(TabPanel* pane, int32_t x, int32_t y) {}
  virtual void MouseUp(TabPanel* pane, int32_t x, int32_t y) {}
};

class TabPanel : public PanelPane {
 public:
  TabPanel(SubPane* parent, int32_t panelIndex, const QN::Rect& bounds, RuntimeObject* control,
           TabPanelDelegate* delegate)
      : PanelPane(parent, panelIndex, bounds, control), mDelegate(this, delegate) {}

  bool IsTabPanel() override { return true; }
  bool SpareQueryD() override { return false; }
  int32_t CurrentPage() override { return GetCurrentTab(); }

  // Tabs count from 0 in the operations below; the current tab from 1.
  virtual void SetFacing(int32_t facing) = 0;
  virtual void AppendTab(const string& caption) = 0;
  virtual void InsertTab(int32_t index, const string& caption) = 0;
  virtual void RemoveTab(int32_t index) = 0;
  virtual void SetCaption(int32_t index, const string& caption) = 0;
  virtual string Caption(int32_t index) = 0;
  virtual int32_t TabCount() = 0;
  // The tab under the point (relative to the pane), or -1.
  virtual int32_t TabHitTest(int32_t x, int32_t y) = 0;
  virtual int32_t GetCurrentTab() = 0;
  // Selects tab n (1 up) and reports the change.
  virtual void SetCurrentTab(int32_t n) = 0;

  int32_t Facing() const { return mFacing; }
  // The delegate's owner is going: the pane reports to nobody any more.
  void ForgetDelegate() { mDelegate.Forget(); }

 protected:
  FontSpec mFont;
  ReportsTo<TabPanelDelegate> mDelegate;  // not owned
  int32_t mFacing = 0;
};

// A new TabPanel pane on GTK in the parent pane, at the bounds in
// window-content coordinates on the panel page, with the tab font and the
// side of the tabs, and no tab yet.
TabPanel* TabPanelNewPane(TabPanelDelegate* delegate, const FontSpec& font, SubPane* parent,
                          int32_t panelIndex, const QN::Rect& bounds, RuntimeObject* control,
                          int32_t facing, bool shown);
