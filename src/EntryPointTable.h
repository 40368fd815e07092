// The static rows of the entry-point table: every function that compiled
// code or a plug-in may call by name, assembled once from the layers' lists
// and the class library (src/EntryPointTable.cpp). src/Startup.cpp hands
// them to the runtime's linker (RegisterEntryPointTable).
#pragma once
#include "objects/classes/IntrinsicClassRegistry.h"
#include "runtime/linking/EntryPointAssembly.h"

// Made on the first call: from the table the build made, when one was
// handed over and it fits the lists, else assembled from the lists.
const EntryPointRows& StaticEntryPoints();

// The lists the table is assembled from.
EntryPointSources EntryPointTableSources();

// The table the build made (tools/entrypoints), in the programs it is
// linked into; handed over before the first StaticEntryPoints.
extern const BuiltEntryPointTable kBuiltEntryPointTable;
// Written beside it: how the class library's classes are built
// (objects/classes/IntrinsicClassRegistry.h).
extern const BuiltClassRegistration kBuiltClassRegistration;
void UseBuiltEntryPointTable(const BuiltEntryPointTable* table);

// The rows whose place is fixed: the first ones, in order, and the last.
extern const Rows<const char*> kPinnedFirstEntryPoints;
extern const char* const kPinnedLastEntryPoint;
