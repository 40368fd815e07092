// Memory that holds constant string records which the runtime did not
// allocate (the application image's blocks). A record there is never
// freed, whatever its reference count says: its bytes belong to the image.
#pragma once
#include <stdint.h>

// Declares [begin, begin + size) for the rest of the process; the runtime
// adds the image's blocks once they are loaded. Empty areas are ignored.
void AddConstantStringArea(const void* begin, uint32_t size);
// True when p lies inside one of the declared areas.
bool IsInConstantStringArea(const void* p);
