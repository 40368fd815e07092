#include "graphics/GraphicsEntryPoints.h"

#include "graphics/FontMapping.h"
#include "graphics/PictureExport.h"

constexpr Routine kRows[] = {
    // Fonts.
    QN_ROUTINE(getFontCount),
    QN_ROUTINE(getFontName),
    // Pictures.
    QN_ROUTINE(exportPicture),
};

constexpr RoutineList kGraphicsEntryPoints = kRows;
