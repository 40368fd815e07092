// The entry points of RuntimeException, the root of the dialect's
// exceptions; its record is RuntimeExceptionObject in objects/ObjectRecords.h.
#pragma once
#include "objects/RuntimeObject.h"

extern "C" {
// Lets the message go.
void RuntimeExceptionFinalizer(RuntimeObject* exception);
}
