// The static rows of the entry-point table (src/EntryPointTable.cpp), in
// table order. Add a row there, QN_ENTRY(fn), for every entry point built.
#pragma once
#include <stdint.h>

#include "runtime/linking/RelocEntry.h"

extern const RelocEntry kStaticRelocEntries[];
extern const int32_t kStaticRelocEntryCount;
