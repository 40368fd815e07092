#include "graphics/GraphicsEntryPoints.h"

#include "graphics/FontMapping.h"
#include "graphics/SystemDrawWindow.h"

constexpr Routine kRows[] = {
    // Fonts.
    QN_ROUTINE(getFontCount),
    QN_ROUTINE(getFontName),

    // The System module's window picture.
    QN_ROUTINE(SystemDrawWindow),
};

constexpr RoutineList kGraphicsEntryPoints = kRows;
