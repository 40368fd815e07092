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

// The static rows, in table order (defined in EntryPointTable.cpp).
extern const RelocEntry kStaticRelocEntries[];
extern const int32_t kStaticRelocEntryCount;

// Looks a name up without regard to case; null when it is not an entry point.
RelocEntry* FindRelocEntry(const char* name);
int32_t CountRelocEntries();
RelocEntry* GetRelocEntry(int32_t index);
void AddRelocEntry(const char* name, void* code);
