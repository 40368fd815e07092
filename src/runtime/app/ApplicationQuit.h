// Quitting the application: CancelClose, the windows, the tray items,
// Close, and the main loop's quit flag.
#pragma once
#include "objects/core/RuntimeObject.h"

// Asks the application and its windows whether it may quit; true when the
// quit goes ahead (Close has been sent then).
bool ApplicationPrepareQuit();
// The quit itself. It always works on the registered application object
// (self may be null, as for the automatic quit). With raise set, and
// outside the UnhandledException event, the dialect's Quit also raises
// EndException.
void ApplicationQuit(RuntimeObject* self, bool raise);

extern "C" void QN_ApplicationQuit(RuntimeObject* self);
