// The window of a message dialog: built from the record's texts, icon and
// buttons by the layout rules below, run modally until a button is pressed,
// Escape answers the cancel role's button, or the window is closed.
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
// alternate); without a display the texts go to standard error and the
// cancel code is answered.
int32_t MessageDialogWindowRun(MessageDialogObject* dialog);
