// The built-in engine's entry for a database resource of the engine
// "dezeva": such resources name a database by fields that this engine
// cannot open a file from, so they open nothing.
#pragma once
#include <stdint.h>

#include "objects/core/RuntimeObject.h"

// Null always: the data (which must begin with 'Z') is read as three
// fields split at the byte 0x01, and no database is opened for them.
RuntimeObject* OpenDezevaResource(const uint8_t* data, int32_t length);
