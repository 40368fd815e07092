// Putting the static rows of the entry-point table together from the lists
// that sit beside the code they name: the top of the tree hands over the
// pinned names, the layers' lists and the class library's entry points
// (src/EntryPointTable.cpp).
#pragma once
#include <stdint.h>

#include <vector>

#include "runtime/linking/EntryPointIndex.h"
#include "runtime/linking/RelocEntry.h"
#include "support/records/Routine.h"

struct EntryPointSources {
  // The first rows, in order, and the last: places that compiled code and
  // tools rely on. A pinned name takes its place once some list names it.
  Rows<const char*> pinnedFirst;
  const char* pinnedLast;
  // The layers' lists, lowest layer first.
  Rows<const RoutineList*> layers;
  // Appends every entry point of every class, in class order (null for
  // none).
  void (*appendClassRoutines)(std::vector<Routine>* routines);
};

struct EntryPointRows {
  const RelocEntry* rows;
  int32_t count;
  // Their name index (EntryPointIndex.h), when the build made one.
  const uint16_t* nameSlots = nullptr;
  int32_t slotCount = 0;
  // The rows that need the GUI, when the build recorded them (null else).
  const uint16_t* guiRows = nullptr;
  int32_t guiRowCount = 0;
  // Each row's function, where the rows' code is left to be filled on first
  // use (RegisterEntryPointTable); null when every row has its code.
  const RelocEntryCode* codeOf = nullptr;
};

// The pinned first rows, the layers' entry points, the classes' and the
// pinned last row. A function listed more than once under one name gets one
// row; two functions under one name keep a row each. The rows are one block
// made with new[]: the runtime keeps it for the life of the process; anyone
// else who assembles rows deletes it.
EntryPointRows AssembleEntryPointRows(const EntryPointSources& sources);

// Every routine the sources name, in their order: the layers' lists, lowest
// first, then the classes'. The pinned names are among them.
std::vector<Routine> EntryPointSourceRoutines(const EntryPointSources& sources);
// The rows as places in those routines: each row's first routine with its
// name and function. False when a row is in none.
bool EntryPointOrderOfRows(const EntryPointRows& rows, const std::vector<Routine>& routines,
                           std::vector<uint16_t>* order);
// The rows of a table made when the program was built, from the routines
// the sources name now; no rows (a null pointer) when the table was made
// from other sources. The rows' code is left null, with each row's function
// beside them (codeOf): start-up need not run two thousand functions for
// the few rows a program links.
EntryPointRows EntryPointRowsFromBuiltTable(const EntryPointSources& sources,
                                            const BuiltEntryPointTable& built);
