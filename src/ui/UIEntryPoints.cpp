#include "ui/UIEntryPoints.h"

#include "ui/desktop/DesktopFunctions.h"
#include "ui/dialogs/SelectColor.h"
#include "ui/plugins/PluginWindows.h"
#include "ui/subpane/SubPane.h"
#include "ui/menus/MenuEnabling.h"
#include "ui/windows/WindowObject.h"
#include "ui/windows/WindowEmbedding.h"

constexpr Routine kRows[] = {
    // Redrawing panes.
    QN_ROUTINE(PaneRefreshRect),
    QN_ROUTINE(PaneInvalidate),

    // Windows as plug-ins reach them.
    QN_ROUTINE(QUILGetWindowHandle),
    QN_ROUTINE(QUILIsHIViewWindow),

    // The global functions that ask the desktop.
    QN_ROUTINE(RuntimeBeep),
    QN_ROUTINE(SystemBeep),
    QN_ROUTINE(getUserCancelled),
    QN_ROUTINE(getFrameColor),
    QN_ROUTINE(getFillColor),
    QN_ROUTINE(getTextColor),
    QN_ROUTINE(getLightTingeColor),
    QN_ROUTINE(getDarkTingeColor),
    QN_ROUTINE(getLightBevelColor),
    QN_ROUTINE(getDarkBevelColor),
    QN_ROUTINE(GetDisabledTextColor),
    QN_ROUTINE(getHilightColor),
    QN_ROUTINE(IsCMMClick),
    QN_ROUTINE(clearFocus),
    QN_ROUTINE(getWindowCount),
    QN_ROUTINE(getWindow),

    // The System module's pointer and screen pixel.
    QN_ROUTINE(getMouseX),
    QN_ROUTINE(getMouseY),
    QN_ROUTINE(getMouseDown),
    QN_ROUTINE(systemPixel),

    // The colour dialog.
    QN_ROUTINE(selectColor),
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
