// The panes of plug-in controls as the runtime's plug-in host asks for them
// (runtime/plugins/PluginControls.h): made from the control's bounds in its
// window, closed and let go with the control, redrawn with their margin.
#pragma once

// Fills the plug-in host's pane hooks; called once at start-up.
void RegisterPluginControlPanes();
