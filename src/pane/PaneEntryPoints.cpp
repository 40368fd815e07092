#include "pane/PaneEntryPoints.h"

#include "pane/Pane.h"

namespace {

constexpr Routine kRows[] = {
    QN_ROUTINE(PaneOrigin),
};

}  // namespace

constexpr RoutineList kPaneEntryPoints = kRows;
