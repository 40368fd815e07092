#include "objects/core/EntryPointHooks.h"

namespace {
EntryPointHooks gHooks;
ImageCodeRangeHook gCodeRange;
}  // namespace

void SetEntryPointHooks(const EntryPointHooks& hooks) { gHooks = hooks; }

void* FindEntryPointCode(const char* name) {
  return gHooks.find && name ? gHooks.find(name) : nullptr;
}

void AddEntryPoint(const char* name, void* code) {
  if (gHooks.add) gHooks.add(name, code);
}

void SetImageCodeRangeHook(ImageCodeRangeHook hook) { gCodeRange = hook; }

bool ImageCodeRange(const uint8_t** begin, const uint8_t** end) {
  return gCodeRange && gCodeRange(begin, end);
}
