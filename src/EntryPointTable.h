// The static rows of the entry-point table: every function that compiled
// code or a plug-in may call by name, assembled once from the layers' lists
// and the class library (src/EntryPointTable.cpp). src/Startup.cpp hands
// them to the runtime's linker (RegisterEntryPointTable).
#pragma once
#include "runtime/linking/EntryPointAssembly.h"

// Assembled on the first call.
const EntryPointRows& StaticEntryPoints();

// The rows whose place is fixed: the first ones, in order, and the last.
extern const Rows<const char*> kPinnedFirstEntryPoints;
extern const char* const kPinnedLastEntryPoint;
