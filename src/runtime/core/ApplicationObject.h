// The registered application object and the console application object:
// one reference each, held by the runtime for the life of the application.
#pragma once
#include "objects/core/RuntimeObject.h"

// The registered application object (no reference added), or null.
RuntimeObject* ApplicationObject();
// Makes the object the registered application object; takes over one
// reference that the caller passes in (the previous object's is dropped).
void ApplicationObjectAdopt(RuntimeObject* app);
// The finalizer of the registered object forgets it.
void ApplicationObjectForget(RuntimeObject* app);
// The main loop lets the application object go when it ends (once).
void ApplicationObjectReleaseAtLoopEnd();

// The console application object (no reference added), or null.
RuntimeObject* ConsoleApplicationObject();
// Stores a new console application object: the previous one is released
// and the new one gains a reference.
void ConsoleApplicationObjectSet(RuntimeObject* app);

extern "C" RuntimeObject* getAppObject();
