#include "controls/reports/PaneReports.h"

#include <glib.h>

#include <vector>

#include "ui/subpane/SubPane.h"

namespace {

// The main-loop dispatch depth (g_main_depth) at which each open change
// began, innermost last. GTK reports what a change does at the depth the
// change was made at; what a loop run inside it (DoEvents, a modal dialog,
// a menu) dispatches comes deeper, and is no part of the change.
std::vector<int>& OpenChanges() {
  static std::vector<int> depths;
  return depths;
}

}  // namespace

ApplicationChange::ApplicationChange() { OpenChanges().push_back(g_main_depth()); }

ApplicationChange::~ApplicationChange() { OpenChanges().pop_back(); }

bool ApplicationChange::Open() {
  const std::vector<int>& depths = OpenChanges();
  return !depths.empty() && depths.back() == g_main_depth();
}

bool PaneReports(SubPane* pane) {
  if (!pane) return false;
  return ApplicationChange::Open() ? !pane->Closing() : !pane->EventsHeld();
}

bool PaneShowsTo(SubPane* pane) { return pane && !pane->Closing(); }
