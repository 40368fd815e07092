// The runtime's open windows as the main loop, the quit and the start-up
// need them (the functions the UI layer registers as the window hooks).
#pragma once
#include "objects/core/RuntimeObject.h"
#include "runtime/core/UpperLayers.h"

// The head of the chain of dialect windows; null when none is open.
LoopView* WindowChainHead();
// Shows the windows marked visible whose widgets are not shown yet.
void WindowShowPending();
// Closes the windows, head first, until none is left or one stays open.
void WindowCloseAll();
// Calls the callback for each window of a snapshot of the GTK layer's list
// (front first) that is still open, while it answers true; false when a
// callback refused.
bool WindowListForEach(WindowListCallback callback, void* context);
// The window object of a window pane (no reference added), or null.
RuntimeObject* WindowPaneObject(LoopView* windowPane);
// Whether the window is one of the dialect's windows (it has the
// "RuntimeViewWindow" named value) rather than a window of the runtime's
// own.
bool WindowPaneIsRuntimeViewWindow(LoopView* windowPane);
// Closes the window and its controls; true when the close was cancelled.
bool WindowCloseWithControls(RuntimeObject* window, bool quitting);
// Creates the native window of a Window object; false when it cannot.
bool WindowObjectOpenHook(RuntimeObject* window);
// Shows the window and runs the show pass at once (modality starts here).
void WindowShowModalNative(RuntimeObject* window);
bool WindowHasNativeWindow(RuntimeObject* window);
bool WindowIsVisible(RuntimeObject* window);
// Removes every tray item, last first.
void TrayItemRemoveAll();
