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
