// The GtkWindow's signals of a window pane, turned into its operations.
// A window pane does not connect them itself, since the handlers reach
// the drag in progress and the window's keys, which build on the panes:
// every kind of window connects them as it is made, before anything else.
#pragma once

class WindowPane;

// Connects the window's signal handlers to its GtkWindow.
void WindowConnectSignals(WindowPane* window);
// Shows the cursor of the pane under the pointer now, as the next pointer
// motion would: for a pane whose cursor changed while the pointer stood
// still, or changed after the motion's own choice.
void WindowUpdateCursor(WindowPane* window);
