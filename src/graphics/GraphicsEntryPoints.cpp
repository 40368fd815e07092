#include "graphics/GraphicsEntryPoints.h"

#include "graphics/FontMapping.h"
#include "graphics/SystemDrawWindow.h"
#include "graphics/PictureExport.h"

constexpr Routine kRows[] = {
    // Fonts.
    QN_ROUTINE(getFontCount),
    QN_ROUTINE(getFontName),

    // The System module's window picture.
    QN_ROUTINE(SystemDrawWindow),
    // Pictures.
    QN_ROUTINE(exportPicture),
};

constexpr RoutineList kGraphicsEntryPoints = kRows;
