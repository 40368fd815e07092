// The send and receive buffers of a Serial object: string records held in
// its fields, one reference each (null is the empty buffer).
#pragma once
#include <stdint.h>

#include "support/strings/String.h"

// Replaces the buffer's text.
void SerialBufferSet(stringStorage** buffer, const string& text);
// Drops the first count bytes (all when fewer).
void SerialBufferDropFront(stringStorage** buffer, int32_t count);
// Appends the bytes: a buffer that grows is given room for half as much
// again, and bytes that fit the room of a record only the buffer holds go
// into it, so a buffer filled a little at a time is not copied whole on
// each append.
void SerialBufferAppend(stringStorage** buffer, const string& bytes);
