// What the object model needs of the runtime above it: the entry-point
// table (the class and function registries add the routines of built-in
// members and look up the routines of global functions by link name) and
// the application image's code range (the exception walk scans it). The
// runtime installs the hooks at start-up (InstallObjectModelHooks); until
// then, or in tests of the object model alone, there is no table (lookups
// find nothing, additions are dropped) and no image code.
#pragma once
#include <stdint.h>

struct EntryPointHooks {
  void* (*find)(const char* name);            // the entry point's code, or null
  void (*add)(const char* name, void* code);  // see AddRelocEntry
};
void SetEntryPointHooks(const EntryPointHooks& hooks);

// Through the hooks: the code of the entry point named so (without regard to
// case), or null; and adding an entry point (a null code adds nothing).
void* FindEntryPointCode(const char* name);
void AddEntryPoint(const char* name, void* code);

// The image's code block; false when no image is loaded.
typedef bool (*ImageCodeRangeHook)(const uint8_t** begin, const uint8_t** end);
void SetImageCodeRangeHook(ImageCodeRangeHook hook);
bool ImageCodeRange(const uint8_t** begin, const uint8_t** end);
