// The window of a message dialog (MessageDialog, MsgBox and the runtime's
// alerts): a modal window pane, transient for the front window (or for the
// parent window ShowModalWithin names), with the icon and the two texts
// drawn through its drawing port and up to three push buttons whose
// delegate it is. It lives for one run.
//
// Layout: buttons are max(69, caption width + 28) pixels wide and 29 high,
// their top 41 pixels above the window's bottom; the texts stand right of
// the icon (32 pixels) and wrap to the window's width; theme 1 centres the
// buttons in the order action, alternate, cancel, theme 0 aligns them to
// the right with the alternate button on the left.
#pragma once
#include <stdint.h>

struct MessageDialogObject;

// Shows the dialog and answers the code reported (1 action, 0 cancel, 2
// alternate; -1 when the run ended without one, as when the application
// quits meanwhile); without a display the texts go to standard error and
// the cancel code answers.
int32_t MessageDialogWindowRun(MessageDialogObject* dialog);
