// Memory for the application's code block: the linker patches it and the
// runtime then calls into it, so it must be writable and executable at once.
#pragma once
#include <stdint.h>

// A zero-filled region of at least size bytes (one page for 0), never freed;
// null when the system refuses it.
uint8_t* AllocateExecutableMemory(uint32_t size);
