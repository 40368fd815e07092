#include "graphics/GraphicsEntryPoints.h"

#include "graphics/FontMapping.h"

constexpr Routine kRows[] = {
    // Fonts.
    QN_ROUTINE(getFontCount),
    QN_ROUTINE(getFontName),
};

constexpr RoutineList kGraphicsEntryPoints = kRows;
