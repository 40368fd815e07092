#include "net/NetEntryPoints.h"

// None yet.
constexpr RoutineList kNetEntryPoints{};
