// An array's reference count and its end. They sit with the array record
// in the core because the class descriptions and property accessors below
// the arrays hold arrays too; what an array does at its end is its
// descriptor's Destroy slot, filled by the arrays.
#pragma once
#include "objects/core/RuntimeArray.h"

// Frees a plain array or a view whose count reached 0: its Destroy slot,
// the record, then the freed-array hook with the record's address.
void ArrayFree(RuntimeArray* array);
typedef void (*ArrayFreedHook)(void* record);
// One process-wide hook (the debugger's); null removes it.
void SetArrayFreedHook(ArrayFreedHook hook);
