/*
 * Turns string records into the raw forms external calls take. StringToWString allocates a buffer
 * whose holder count starts at 1; LockWString and UnlockWString move that count, and the last
 * unlock frees the buffer. The text pointer must therefore come from StringToWString, because the
 * count is found just before it.
 */
#include "builtins/text/RawStrings.h"

#include <stdlib.h>
#include <string.h>

#include "support/strings/String.h"

namespace {

// The holder count stands in the 32 bits before the text.
int32_t* CountOf(uint16_t* text) { return reinterpret_cast<int32_t*>(text) - 1; }

}  // namespace

extern "C" {

unsigned char* StringToPString(stringStorage* s) { return stringStorage::PString(s); }
char* StringToCString(stringStorage* s) { return stringStorage::CString(s); }

// The first four bytes, the first one highest; missing bytes count as 0.
uint32_t StringToOSType(stringStorage* s) {
  string text(s);
  uint32_t code = 0;
  for (int32_t i = 0; i < 4; ++i)
    code = (code << 8) | (i < text.Length() ? (unsigned char)text.CString()[i] : 0);
  return code;
}

uint16_t* StringToWString(stringStorage* s) {
  string utf16 = string(s).GetUTF16String();
  size_t bytes = (size_t)utf16.Length();
  unsigned char* buffer = static_cast<unsigned char*>(malloc(sizeof(int32_t) + bytes + 2));
  if (!buffer) return nullptr;
  int32_t one = 1;
  memcpy(buffer, &one, sizeof one);
  if (bytes) memcpy(buffer + sizeof(int32_t), utf16.CString(), bytes);
  buffer[sizeof(int32_t) + bytes] = 0;
  buffer[sizeof(int32_t) + bytes + 1] = 0;
  return reinterpret_cast<uint16_t*>(buffer + sizeof(int32_t));
}

void LockWString(uint16_t* text) {
  if (text) ++*CountOf(text);
}

void UnlockWString(uint16_t* text) {
  if (!text) return;
  // malloc returned the address of the count, so that is what free must get.
  if (--*CountOf(text) < 1) free(CountOf(text));
}

void SwapWStringLocks(uint16_t* lock, uint16_t* unlock) {
  // Locking comes first: if both are the same text with one holder, the count goes 1, 2, 1, where
  // the other order would free it.
  LockWString(lock);
  UnlockWString(unlock);
}

void* StringToCFString(stringStorage*) { return nullptr; }
void LockCFString(void*) {}
void UnlockCFString(void*) {}
void SwapCFStringLocks(void*, void*) {}

void lineTrace() {}

}  // extern "C"
