/*
 * Gathers the routines for fonts, pictures and plug-in graphics in one constant table and
 * publishes it as a single list. The routines themselves are declared by the included headers, so
 * nothing is implemented here.
 */
#include "graphics/GraphicsEntryPoints.h"

#include "graphics/fonts/FontMapping.h"
#include "graphics/pictures/SystemDrawWindow.h"
#include "graphics/pictures/PictureExport.h"
#include "graphics/plugins/PluginGraphics.h"

constexpr Routine kRows[] = {
    // Fonts.
    QN_ROUTINE(getFontCount),
    QN_ROUTINE(getFontName),

    // The System module's window picture.
    QN_ROUTINE(SystemDrawWindow),
    // Pictures.
    QN_ROUTINE(exportPicture),

    // Graphics objects and pictures as plug-ins reach them.
    QN_ROUTINE(QUILGetGraphicsFontStyle),
    QN_ROUTINE(QUILSetGraphicsStyle),
    QN_ROUTINE(QUILGetGraphicsOrigin),
    QN_ROUTINE(QUILSetGraphicsOrigin),
    QN_ROUTINE(QUILGraphicsDC),
    QN_ROUTINE(QUILGraphicsGdkDrawable),
    QN_ROUTINE(QUILGetPictureMask),
    QN_ROUTINE(QUILPictureClearCache),
    QN_ROUTINE(lockPictureDescription),
    QN_ROUTINE(QUILLockPictureDescription),
    QN_ROUTINE(unlockPictureDescription),
    QN_ROUTINE(QUILDrawPicturePrimitive),
    QN_ROUTINE(QUILBuildPictureFromBuffer),
    QN_ROUTINE(QUILBuildPictureFromPictureDescription),
    QN_ROUTINE(QUILBuildPictureFromGWorld),
};

// The list is built from the whole array, so a row added to kRows becomes part of it without a
// count to update.
constexpr RoutineList kGraphicsEntryPoints = kRows;
