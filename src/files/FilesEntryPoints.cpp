/*
 * Gathers the files layer's global runtime routines, from file types and special folders to
 * dialogs, into one constant table and exposes it as a single list.
 */
#include "files/FilesEntryPoints.h"

#include "files/folderitem/FolderItem.h"
#include "files/dialogs/FolderItemDialog.h"
#include "files/special/SpecialFolders.h"
#include "files/types/FileTypeRegistry.h"

// Each row names a function directly, so the spelling must match its declaration, case included:
// GetDocumentsFolder starts with a capital where its neighbours do not.
constexpr Routine kRows[] = {
    // File types.
    QN_ROUTINE(RuntimeRegisterFileType),
    QN_ROUTINE(RuntimeDeregisterFileType),
    // The well-known folders.
    QN_ROUTINE(getPreferencesFolder),
    QN_ROUTINE(getApplicationSupportFolder),
    QN_ROUTINE(getDesktopFolder),
    QN_ROUTINE(GetDocumentsFolder),
    QN_ROUTINE(getTrashFolder),
    QN_ROUTINE(getSystemFolder),
    QN_ROUTINE(getTemporaryItemsFolder),
    QN_ROUTINE(getTemporaryFolderItem),
    QN_ROUTINE(getVolumeCount),
    QN_ROUTINE(getVolume),
    QN_ROUTINE(getAppleMenuFolder),
    QN_ROUTINE(getControlPanelsFolder),
    QN_ROUTINE(getExtensionsFolder),
    QN_ROUTINE(getStartupItemsFolder),
    QN_ROUTINE(getShutdownItemsFolder),
    QN_ROUTINE(getFontsFolder),
    // The file dialogs as global functions.
    QN_ROUTINE(RuntimeGetOpenFolderItem),
    QN_ROUTINE(RuntimeGetSaveFolderItem),
    QN_ROUTINE(RuntimeSelectFolder),
    // The project folder as plug-ins ask for it.
    QN_ROUTINE(QUILGetProjectFolder),
};

// Built from the array itself, with no separate count to keep in step when a row is added.
constexpr RoutineList kFilesEntryPoints = kRows;
