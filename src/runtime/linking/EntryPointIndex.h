// The entry-point table made when the program is built: the static rows as
// places in the list of every routine the sources name (the layers' lists,
// then the classes'), and the name index of those rows, so that start-up
// neither puts the table together nor hashes its names. The build writes
// one such record (tools/entrypoints) from the same sources the runtime
// would assemble the rows from; a record that does not fit the sources is
// not used, and the rows are assembled at start-up instead.
#pragma once
#include <stdint.h>

#include <vector>

#include "runtime/linking/RelocEntry.h"

struct BuiltEntryPointTable {
  int32_t sourceCount;    // routines the sources named when it was made
  int32_t rowCount;
  const uint16_t* order;  // rowCount places in those routines, in table order
  int32_t slotCount;      // a power of two, or 0 when some name is not ASCII
  const uint16_t* slots;  // the name index (EntryPointNameSlots)
  // The rows whose function needs the GUI (runtime/linking/GuiEntryPoints.h),
  // ascending; null when the build did not record them.
  int32_t guiRowCount = 0;
  const uint16_t* guiRows = nullptr;
};

// The name index of a table: open addressing with linear probing, a slot
// per power of two at least twice the rows; each slot holds a row's index
// plus one, or 0 when empty. Only the first row under a name (without
// regard to ASCII case) is in it, the one a scan in table order finds.
// Names are hashed with ASCII letters folded to capitals.
uint32_t EntryPointNameHash(const char* name);
bool EntryPointNamesEqual(const char* a, const char* b);
// Empty when a name is not ASCII (such names fold otherwise) or the table
// has more rows than a slot holds.
std::vector<uint16_t> EntryPointNameSlots(const RelocEntry* rows, int32_t count);
// The row found through the slots, or -1.
int32_t FindInEntryPointSlots(const RelocEntry* rows, const uint16_t* slots, int32_t slotCount,
                              const char* name);
