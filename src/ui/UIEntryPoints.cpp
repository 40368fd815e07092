#include "ui/UIEntryPoints.h"

#include "ui/subpane/SubPane.h"

constexpr Routine kRows[] = {
    // Redrawing panes.
    QN_ROUTINE(PaneRefreshRect),
    QN_ROUTINE(PaneInvalidate),
};

constexpr RoutineList kUIEntryPoints = kRows;
