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

// Whether what the pane shows still reaches its delegate: the pane is not
// closing, whether or not its events are held.
bool PaneShowsTo(SubPane* pane);

// The pane's delegate (or control) when the pane's report reaches the
// application, else null.
template <typename T>
T* PaneReportsTo(SubPane* pane, T* to) {
  return to && PaneReports(pane) ? to : nullptr;
}

// What a pane reports to: its delegate, or the control whose events it
// raises. The pane holds one for each, naming the type once
// (`ReportsTo<PushButtonDelegate> mDelegate;`, made with the pane:
// `mDelegate(this, delegate)`), and asks it at every report, so that the
// rule above is written once:
//
//   if (PushButtonDelegate* delegate = mDelegate.Reporting()) ...
//
// A closing pane's control, and with it the delegate, may be gone: the
// owner that goes first makes the pane forget it (Forget).
template <typename T>
class ReportsTo {
 public:
  ReportsTo(SubPane* pane, T* to) : mPane(pane), mTo(to) {}
  ReportsTo(const ReportsTo&) = delete;
  ReportsTo& operator=(const ReportsTo&) = delete;

  // The delegate, when there is one and the pane's report reaches the
  // application (PaneReports), else null.
  T* Reporting() const { return PaneReportsTo(mPane, mTo); }
  // The delegate while the pane is not closing, whether or not its events
  // are held: for what follows the pane's state rather than raising an
  // event (the value a box shows, a scroll position, painting), which the
  // delegate's own side decides to report or not.
  T* UnlessClosing() const { return mTo && PaneShowsTo(mPane) ? mTo : nullptr; }
  // The delegate as it is held: for its owner, and for calls made while
  // the pane is known to report (a press the pane already asked about).
  T* Get() const { return mTo; }
  void Set(T* to) { mTo = to; }
  // The delegate's owner is going: the pane reports to nobody any more.
  void Forget() { mTo = nullptr; }

 private:
  SubPane* mPane;
  T* mTo;
};
