// The class library: every class the runtime describes, in the lists that
// register them. It names classes of every layer, so it sits at the top of
// the tree; src/Startup.cpp hands its registrations to the runtime
// (RegisterClassLibrary), which calls them from RuntimeInitExternalClasses,
// and src/EntryPointTable.cpp takes the classes' entry points from it.
#pragma once
#include <vector>

#include "support/records/Routine.h"

struct ClassSpec;

// The intrinsic classes that are not controls, in their ten groups.
void RegisterIntrinsicClasses();
// The control and window classes, and the classes of other layers that
// register with them, in their order.
void RegisterControlClasses();

// Every class the runtime describes, each once: the intrinsic classes, the
// control classes, then the classes described but not registered by name.
void ForEachClass(void (*visit)(const ClassSpec& spec, void* context), void* context);
// Appends the entry points those classes name, in that order.
void AppendClassRoutines(std::vector<Routine>* routines);
