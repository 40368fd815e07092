#include "controls/reports/PaneReports.h"

#include "ui/subpane/SubPane.h"

namespace {

// Changes nest (a handler of one sets another control); GTK reports them
// on the one thread that runs the application.
int gOpenChanges = 0;

}  // namespace

ApplicationChange::ApplicationChange() { ++gOpenChanges; }

ApplicationChange::~ApplicationChange() { --gOpenChanges; }

bool ApplicationChange::Open() { return gOpenChanges > 0; }

bool PaneReports(SubPane* pane) {
  if (!pane) return false;
  return ApplicationChange::Open() ? !pane->Closing() : !pane->EventsHeld();
}
