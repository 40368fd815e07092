/*
 * Publishes a constant table of string routines; the header's extern declaration is what gives the
 * list external linkage.
 */
#include "support/SupportEntryPoints.h"

#include "support/strings/String.h"

constexpr Routine kRows[] = {
    // The string locks of compiled code.
    QN_ROUTINE(RuntimeLockString),
    QN_ROUTINE(RuntimeUnlockString),
    QN_ROUTINE(RuntimeLockUnlockStrings),
    QN_ROUTINE(RuntimeAddString),
};

constexpr RoutineList kSupportEntryPoints = kRows;
