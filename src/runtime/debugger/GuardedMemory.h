// Reading and writing the process's own memory at addresses that come from
// outside (the debugger's views and writes), without crashing on an
// address that is not mapped or not writable. The kernel does the copy and
// reports a bad address as an error: process_vm_readv / process_vm_writev
// on the process itself, or, where those are not available (an emulator),
// a pipe that the bytes pass through.
#pragma once
#include <stddef.h>
#include <stdint.h>

#include <string>

// False when some byte could not be read (out may hold part of them).
bool GuardedRead(uintptr_t address, void* out, size_t n);
// False when some byte could not be written (a part may have been).
bool GuardedWrite(uintptr_t address, const void* in, size_t n);

// Whether a record of type T may stand at address (from outside): not null
// and aligned as a T is. A misaligned one is refused before anything is
// read: not even the address of one of its members may be computed.
template <typename T>
bool RecordMayStandAt(const void* address) {
  return address && (uintptr_t)address % alignof(T) == 0;
}

template <typename T>
bool GuardedLoad(const void* address, T* out) {
  return GuardedRead((uintptr_t)address, out, sizeof *out);
}

// The bytes of the string record at address (nil: none) and its encoding;
// false when the record or its text cannot be read.
struct stringStorage;
bool GuardedStringBytes(const stringStorage* record, std::string* bytes, uint32_t* encoding);
