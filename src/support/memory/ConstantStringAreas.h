// Memory that holds constant string records which the runtime did not
// allocate (the application image's blocks). A record there is never
// freed, whatever its reference count says: its bytes belong to the image.
#pragma once
#include <stddef.h>
#include <stdint.h>

// Declares [begin, begin + size) for the rest of the process; the runtime
// adds the image's blocks once they are loaded. Empty areas are ignored.
void AddConstantStringArea(const void* begin, uint32_t size);

namespace constant_string_areas {
// A handful of areas at most (the image's code and data blocks); a fixed
// table needs no allocation, so it also works for releases made while the
// allocator itself is being set up or torn down.
constexpr size_t kMaxAreas = 8;
struct Area {
  uintptr_t begin;
  uintptr_t end;
};
extern Area gAreas[kMaxAreas];
extern size_t gAreaCount;
}  // namespace constant_string_areas

// True when p lies inside one of the declared areas. Inline: every text
// freed asks.
inline bool IsInConstantStringArea(const void* p) {
  using namespace constant_string_areas;
  uintptr_t a = (uintptr_t)p;
  for (size_t i = 0; i < gAreaCount; i++)
    if (a >= gAreas[i].begin && a < gAreas[i].end) return true;
  return false;
}
