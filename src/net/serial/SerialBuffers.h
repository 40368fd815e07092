// The send and receive buffers of a Serial object: string records held in
// its fields, one reference each (null is the empty buffer).
#pragma once
#include <stdint.h>

#include "support/strings/String.h"

// Replaces the buffer's text.
void SerialBufferSet(stringStorage** buffer, const string& text);
// Drops the first count bytes (all when fewer).
void SerialBufferDropFront(stringStorage** buffer, int32_t count);
void SerialBufferAppend(stringStorage** buffer, const string& bytes);
