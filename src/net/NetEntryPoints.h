// The entry points of the networking layer that belong to no class description
// (a class's own are listed with its description): the top of the tree
// builds the entry-point table from this list (src/EntryPointTable.cpp).
#pragma once
#include "support/records/Routine.h"

extern const RoutineList kNetEntryPoints;
