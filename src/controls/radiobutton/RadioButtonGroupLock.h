// The radio buttons' group update counter. While it is raised (the
// debugger's stop loop raises it around its wait), a change of a group's
// button reports nothing to the application: the program is stopped, and
// its handlers must not run. The buttons still switch on and off.
#pragma once

extern "C" {
void RadioButtonGroupLock();
void RadioButtonGroupUnlock();
}

// True while the counter is raised.
bool RadioButtonGroupLocked();
