/*
 * Connects the object model to the linker's entry-point table and to the loaded image through
 * function hooks, so that the lower layer needs no runtime headers.
 */
#include "runtime/RuntimeLayer.h"

#include "objects/core/EntryPointHooks.h"
#include "runtime/image/ImageLinker.h"
#include "runtime/linking/RelocEntry.h"

namespace {

// Null means that the name is unknown or that its entry has no code.
void* EntryPointCode(const char* name) {
  RelocEntry* entry = FindRelocEntry(name);
  return entry ? entry->code : nullptr;
}

// The range is half open: a base of 0x1000 and a size of 0x200 give an end of 0x1200. Without an
// image both outputs stay untouched, so the caller must test the result first.
bool LoadedImageCodeRange(const uint8_t** begin, const uint8_t** end) {
  const uint8_t* code = GetImageCodeBase();
  if (!code) return false;
  *begin = code;
  *end = code + GetImageCodeSize();
  return true;
}

}  // namespace

void InstallObjectModelHooks() {
  SetEntryPointHooks({EntryPointCode, AddRelocEntry});
  SetImageCodeRangeHook(LoadedImageCodeRange);
}
