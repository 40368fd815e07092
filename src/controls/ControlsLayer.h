// The controls layer's side of the registrations below it: what a window
// needs of its controls, what a pane reads and writes of its control, what
// the menus offer the controls, and the super classes and panes of plug-in
// controls. Called once at start-up (src/Startup.cpp).
#pragma once

void RegisterControlsLayer();
