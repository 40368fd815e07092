// The heap report that compiled code can ask for while hunting leaks.
#pragma once
#include "support/strings/String.h"

extern "C" {
// Writes to a new file at path: the pooled byte count + " used in heap1",
// the number of live objects + " objects", then the class name of every
// live object in the order of the live-object list, a line each. A path
// that cannot be written is reported.
void debugDumpObjects(stringStorage* path);
}
