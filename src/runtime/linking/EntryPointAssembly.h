// Putting the static rows of the entry-point table together from the lists
// that sit beside the code they name: the top of the tree hands over the
// pinned names, the layers' lists and the class library's entry points
// (src/EntryPointTable.cpp).
#pragma once
#include <stdint.h>

#include "runtime/linking/RelocEntry.h"
#include "support/records/Routine.h"

struct EntryPointSources {
  // The first rows, in order, and the last: places that compiled code and
  // tools rely on. A pinned name takes its place once some list names it.
  Rows<const char*> pinnedFirst;
  const char* pinnedLast;
  // The layers' lists, lowest layer first.
  Rows<const RoutineList*> layers;
  // Calls visit with every entry point of every class, in class order (null
  // for none).
  void (*forEachClassRoutine)(void (*visit)(const Routine&, void* context), void* context);
};

struct EntryPointRows {
  const RelocEntry* rows;
  int32_t count;
};

// The pinned first rows, the layers' entry points, the classes' and the
// pinned last row. A function listed more than once under one name gets one
// row; two functions under one name keep a row each. The rows live as long
// as the process.
EntryPointRows AssembleEntryPointRows(const EntryPointSources& sources);
