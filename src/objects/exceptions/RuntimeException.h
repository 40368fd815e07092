// The entry points of RuntimeException, the root of the dialect's
// exceptions; its record is RuntimeExceptionObject in objects/core/ObjectRecords.h.
#pragma once
#include "objects/core/RuntimeObject.h"

extern "C" {
// Lets the message go.
void RuntimeExceptionFinalizer(RuntimeObject* exception);
}
