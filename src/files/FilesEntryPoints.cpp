#include "files/FilesEntryPoints.h"

#include "files/types/FileTypeRegistry.h"

constexpr Routine kRows[] = {
    // File types.
    QN_ROUTINE(RuntimeRegisterFileType),
    QN_ROUTINE(RuntimeDeregisterFileType),
};

constexpr RoutineList kFilesEntryPoints = kRows;
