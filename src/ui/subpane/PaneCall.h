// Calling into the application on a pane's behalf. An event handler may
// close the very pane (or window) it was called for; the pane and its
// ancestors are therefore locked for the call, so that a pane closed during
// it is destroyed only after it returns, and the caller learns whether that
// happened. After kDied the caller touches nothing of the pane, its
// ancestors or their widgets.
//
//   bool handled = false;
//   switch (PaneCallApplication(pane, [&] { handled = pane->MouseDown(x, y, m); })) {
//     case PaneCallResult::kRefused: return false;  // closing: nothing was called
//     case PaneCallResult::kDied: return true;      // gone: touch nothing
//     case PaneCallResult::kAlive: break;
//   }
//
// Events of the pane go through PaneCallEvent (below), which holds them
// once the pane or its window is closing.
#pragma once

#include "ui/subpane/SubPane.h"

enum class PaneCallResult {
  kRefused,  // the pane is closing: the call was not made
  kAlive,    // the call was made and the pane lives on
  kDied,     // the call closed the pane or an ancestor: it is gone (or goes
             // when an outer call on its behalf ends)
};

template <typename Call>
PaneCallResult PaneCallApplication(SubPane* pane, Call&& call) {
  if (!pane->LockChain()) return PaneCallResult::kRefused;
  call();
  return pane->UnlockChain() ? PaneCallResult::kDied : PaneCallResult::kAlive;
}

// An event of the pane for the application (what the user or GTK did to
// it): refused, with nothing called, once the pane's events are held
// (SubPane::EventsHeld: its close, its destruction or its window's close
// has begun); else made as PaneCallApplication makes it. The application's
// own calls into a pane (a method it calls, a property it sets, whatever
// they raise in turn) go through PaneCallApplication: a closing window's
// Close handler may still save through its controls.
template <typename Call>
PaneCallResult PaneCallEvent(SubPane* pane, Call&& call) {
  if (pane->EventsHeld()) return PaneCallResult::kRefused;
  return PaneCallApplication(pane, static_cast<Call&&>(call));
}
