// Whether what a control's pane reports reaches the application.
//
// An event of the pane (what the user or GTK did to it: a click GTK
// handled, a key the widget took, a range moved) is held once the pane's
// close, or its window's, has begun: the pane's own rule decides it
// (SubPane::EventsHeld), and every report of a control pane asks it here.
// A change the application makes through the pane (a property it sets, a
// method it calls) is no such event: what that change reports, through
// GTK's signals or by the pane itself, reaches the application unless the
// reporting pane itself is closing, as the application's own calls into
// panes do (PaneCallApplication). So a closing window's Close handler that
// sets a check box still hears its Action, while a click on the box meanwhile
// raises nothing.
//
// A pane operation that the application's calls reach and that makes GTK
// report (a toggle set, a text replaced, a range moved) or reports itself
// opens an ApplicationChange for its work. What GTK reports while the
// change is open is the change's, whatever pane reports it (a radio button
// set on switches another one off), except what a loop run meanwhile
// dispatches (a handler of the change that runs DoEvents or shows a
// dialog): the user's input then is no part of the change.
#pragma once

class SubPane;

class ApplicationChange {
 public:
  ApplicationChange();
  ~ApplicationChange();
  ApplicationChange(const ApplicationChange&) = delete;
  ApplicationChange& operator=(const ApplicationChange&) = delete;

  // Whether an application's change is being made here: one is open, and
  // no loop run inside it is dispatching now.
  static bool Open();
};

// Whether the pane's report reaches the application: inside an
// ApplicationChange while the pane is not closing, otherwise while its
// events are not held.
bool PaneReports(SubPane* pane);

// The pane's delegate (or control) when the pane's report reaches the
// application, else null.
template <typename T>
T* PaneReportsTo(SubPane* pane, T* to) {
  return to && PaneReports(pane) ? to : nullptr;
}
