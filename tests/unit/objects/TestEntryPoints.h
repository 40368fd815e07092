// The object model's tests run without the runtime, so without its
// entry-point table: they install a small table of their own through the
// object model's hooks (objects/core/EntryPointHooks.h), which records what the
// registries add.
#pragma once

// The code added under name (without regard to case), or null.
void* TestEntryPointCode(const char* name);
