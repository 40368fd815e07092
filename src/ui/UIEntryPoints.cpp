#include "ui/UIEntryPoints.h"

#include "ui/subpane/SubPane.h"
#include "ui/windows/MenuEnabling.h"
#include "ui/windows/WindowEmbedding.h"

constexpr Routine kRows[] = {
    // Redrawing panes.
    QN_ROUTINE(PaneRefreshRect),
    QN_ROUTINE(PaneInvalidate),
    // Embedding windows.
    QN_ROUTINE(EmbedWithin),
    QN_ROUTINE(EmbedWithinControl),
    QN_ROUTINE(EmbedWithinPanel),
    // Windows and the menu enabling pass.
    QN_ROUTINE(RuntimeShowAsWindow),
    QN_ROUTINE(RuntimeUpdateMenuItems),
    QN_ROUTINE(enableMenuItems),
};

constexpr RoutineList kUIEntryPoints = kRows;
