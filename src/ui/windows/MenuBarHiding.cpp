/*
 * Hides and shows the front window's menu bar, keeping the wish to hide (gHideRequest) apart from
 * the present state (gHidden). ShowMenuBarKeepFlag can therefore lift the hiding for a while and
 * ReapplyMenuBarHidden bring it back. Hiding creates a shutdown task, and deleting that task is
 * what shows the bar again.
 */
#include "ui/windows/MenuBarHiding.h"

#include <gtk/gtk.h>

#include "runtime/loop/ShutdownTask.h"
#include "ui/subpane/GTKWidgets.h"
#include "ui/subpane/WindowList.h"
#include "ui/subpane/WindowPane.h"

namespace {

class menuShutdown;

uint8_t gHideRequest = 0;
uint8_t gHidden = 0;
menuShutdown* gTask = nullptr;

// The front window's bar shown or hidden, the content taking its place.
void ShowFrontMenuBar(bool show) {
  WindowPane* front = WindowListFront();
  GtkWidget* bar = front ? GTKFindMenuBar(front) : nullptr;
  if (!bar) return;
  if (show)
    gtk_widget_show(bar);
  else
    gtk_widget_hide(bar);
  // Asks for the size the content already has, marked as the program's own resize.
  const QN::Rect& r = front->ContentBounds();
  front->ResizeContent(r.right - r.left, r.bottom - r.top, true);
}

class menuShutdown : public runShutdownTask {
 public:
  ~menuShutdown() override {
    // Cleared here so that whoever deletes the task, the next hide makes a new one.
    gTask = nullptr;
    ShowFrontMenuBar(true);
  }
};

void HideMenuBarNow() {
  if (gHidden) return;
  gHidden = 1;
  if (!gTask) gTask = new menuShutdown();
  ShowFrontMenuBar(false);
}

void ShowMenuBarNow() {
  if (!gHidden) return;
  gHidden = 0;
  delete gTask;  // its destructor shows the bar
}

}  // namespace

void SetMenuBarHiddenFlag() {
  gHideRequest = 1;
  HideMenuBarNow();
}

void ClearMenuBarHiddenFlag() {
  gHideRequest = 0;
  ShowMenuBarNow();
}

void ShowMenuBarKeepFlag() { ShowMenuBarNow(); }

void ReapplyMenuBarHidden() {
  if (gHideRequest) HideMenuBarNow();
}

bool MenuBarHidden() { return gHidden != 0; }
runShutdownTask* MenuBarShutdownTask() { return gTask; }
