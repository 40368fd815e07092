// The entry-point table: every runtime function that compiled code or a
// plug-in may call, by name. Static rows first, then the rows added at run
// time (plug-in members).
#pragma once
#include <stdint.h>

struct RelocEntry {
  const char* name;  // not owned; lives as long as the process
  void* code;
  uint32_t reserved1;  // 0
  uint32_t reserved2;  // 0
};
static_assert(sizeof(RelocEntry) == 16, "entry-point rows are four 32-bit words");

// The static rows, in table order. The table names functions of every
// layer, so it lives at the top of the tree (src/EntryPointTable.cpp) and is
// handed over at start-up, before the first lookup; the rows must live as
// long as the process. Until then the table has no static rows. Handing over
// another table (tests do) forgets the name map, which is built again. The
// name index of the rows (runtime/linking/EntryPointIndex.h) comes with them
// when the build made it; else it is made on the first lookup.
//
// With codeOf (one function per row), a row's code may be left null: it is
// filled from its function when the row is first handed out (FindRelocEntry,
// GetRelocEntry), so that start-up runs only the functions of the rows a
// program links, and the rows must then be writable. The fill is a single
// aligned 32-bit atomic store of a value every thread computes alike, so
// lookups on several threads may race on it harmlessly. Read rows through
// those two functions, never through the pointer handed over.
using RelocEntryCode = void* (*)();
void RegisterEntryPointTable(const RelocEntry* rows, int32_t count,
                             const uint16_t* nameSlots = nullptr, int32_t slotCount = 0,
                             const RelocEntryCode* codeOf = nullptr);
int32_t StaticRelocEntryCount();

template <typename T>
class StringMap;

// The map from names (without regard to case) to entries: built on the
// first call from the static rows and the added entries, and kept for the
// life of the process. A name that stands in the table more than once maps
// to its first row, the one a scan in table order would find.
StringMap<RelocEntry*>* RelocEntryMap();

// Looks a name up without regard to case; null when it is not an entry point.
RelocEntry* FindRelocEntry(const char* name);
// The static rows plus the entries added at run time.
int32_t CountRelocEntries();
// Indexes below StaticRelocEntryCount() name the static rows in table order,
// the ones after them the added entries in the order they were added; null
// outside 0 .. CountRelocEntries() - 1.
RelocEntry* GetRelocEntry(int32_t index);
// Adds an entry point under a name that the caller keeps alive for the life
// of the process (it is not copied). A null code adds nothing; a name that
// is already an entry point keeps its entry (another function for it is
// reported).
void AddRelocEntry(const char* name, void* code);
