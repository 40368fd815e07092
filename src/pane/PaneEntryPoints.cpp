/*
 * Lists PaneOrigin as the pane layer's routine callable by name.
 */
#include "pane/PaneEntryPoints.h"

#include "pane/Pane.h"

constexpr Routine kRows[] = {
    QN_ROUTINE(PaneOrigin),
};

constexpr RoutineList kPaneEntryPoints = kRows;
