// What the Window object's files share among themselves and with the view.
#pragma once
#include "objects/core/RuntimeObject.h"

// The menu bar of a window (WindowMenuBar.cpp).
// Installs the object's menu bar in its native window: a mirror of the
// bar packed above the content and serving the window's shortcuts (the
// menu bar field then holds the mirror's own object); with no menu bar,
// the window's bar is taken out.
void WindowInstallMenuBar(RuntimeObject* window);
// Lets the menu bar the window installed go (when the view closes).
void WindowReleaseMenuBar(RuntimeObject* window);
// The window leaves the map of implicit windows when it is its class's
// implicit instance, and that reference is released.
void WindowForgetImplicit(RuntimeObject* window);
// Releases every object of the control list once; a control still held
// elsewhere stays listed, every other object leaves the list.
void WindowReleaseControls(RuntimeObject* window);
// A failure report of the Window class (the user may continue).
void WindowReport(int line, const char* condition, const char* message = nullptr);
