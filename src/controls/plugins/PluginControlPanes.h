// Plug-in controls as the runtime's plug-in host asks for them
// (runtime/plugins/PluginControls.h): Control and RectControl as their
// super classes, and their panes made on the control's window, closed and
// let go with the control, redrawn with their margin.
#pragma once

// Fills the plug-in host's pane hooks; called once at start-up.
void RegisterPluginControlPanes();
