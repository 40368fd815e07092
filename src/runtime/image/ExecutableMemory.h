// Memory for the application's code and data blocks. The linker patches the
// code and the runtime then calls into it, so the code's memory is writable
// and executable at once. Each block lies in its own pages, followed by a page
// that cannot be touched: code of a damaged image that runs past the end of a
// block faults in its own instructions instead of changing the runtime's
// memory beside the block.
#pragma once
#include <stdint.h>

// A zero-filled region of at least size bytes (one page for 0), never freed;
// null when the system refuses it.
uint8_t* AllocateExecutableMemory(uint32_t size);
// The same, readable and writable but not executable: the data block.
uint8_t* AllocateDataMemory(uint32_t size);
// Gives back a region from either (for tools and tests: the runtime keeps
// its image for the life of the process); size as it was asked for.
void FreeImageMemory(uint8_t* bytes, uint32_t size);
