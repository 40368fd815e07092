#include "files/FilesEntryPoints.h"

// None yet.
constexpr RoutineList kFilesEntryPoints{};
