#include "ui/UIEntryPoints.h"

#include "ui/subpane/SubPane.h"

namespace {

constexpr Routine kRows[] = {
    // Redrawing panes.
    QN_ROUTINE(PaneRefreshRect),
    QN_ROUTINE(PaneInvalidate),
};

}  // namespace

constexpr RoutineList kUIEntryPoints = kRows;
