#include "graphics/GraphicsEntryPoints.h"

#include "graphics/FontMapping.h"

namespace {

constexpr Routine kRows[] = {
    // Fonts.
    QN_ROUTINE(getFontCount),
    QN_ROUTINE(getFontName),
};

}  // namespace

constexpr RoutineList kGraphicsEntryPoints = kRows;
