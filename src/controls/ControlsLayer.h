// The controls layer's side of the registrations below it: what a window
// needs of its controls, what a pane reads and writes of its control, and
// where the media players' panes go. Called once at start-up
// (src/Startup.cpp).
#pragma once

void RegisterControlsLayer();
