// The static rows of the entry-point table, in table order. Every function
// that compiled code or a plug-in may call by name gets a row here when it
// is built.
#include "runtime/RelocEntry.h"
#include "runtime/RuntimeMain.h"
#include "runtime/StackChecker.h"
#include "support/Memory.h"

#define QN_ENTRY(fn) {#fn, (void*)&fn, 0, 0}

const RelocEntry kStaticRelocEntries[] = {
    QN_ENTRY(RuntimeInit),
    QN_ENTRY(RuntimeExit),
    QN_ENTRY(QUILInitStackChecker),
    QN_ENTRY(RuntimeDebugMemoryUsed),
};

const int32_t kStaticRelocEntryCount = sizeof kStaticRelocEntries / sizeof kStaticRelocEntries[0];
