/*
 * Keeps two process-wide hooks and forwards calls through them, testing the function pointer
 * first, so a call made before installation does nothing or answers null or false.
 */
#include "objects/core/EntryPointHooks.h"

#include "support/records/Hook.h"

namespace {
QN_HOOK(EntryPointHooks, gHooks, "SetEntryPointHooks");
QN_HOOK(ImageCodeRangeHook, gCodeRange, "SetImageCodeRangeHook");
}  // namespace

void SetEntryPointHooks(const EntryPointHooks& hooks) { gHooks.Fill(hooks); }

void* FindEntryPointCode(const char* name) {
  return gHooks->find && name ? gHooks->find(name) : nullptr;
}

void AddEntryPoint(const char* name, void* code) {
  if (gHooks->add) gHooks->add(name, code);
}

void SetImageCodeRangeHook(ImageCodeRangeHook hook) { gCodeRange.Set(hook); }

bool ImageCodeRange(const uint8_t** begin, const uint8_t** end) {
  // With no hook installed, begin and end are left untouched.
  return *gCodeRange && (*gCodeRange)(begin, end);
}
