// Strings in the raw forms that calls of external library functions take:
// the stored length-prefixed and zero-terminated texts, a four-character
// code, and counted UTF-16 buffers. The buffers start with a 32-bit count
// of holders, then the text and two zero bytes; the answer points at the
// text. The CFString forms exist for source compatibility and hold nothing.
#pragma once
#include <stdint.h>

#include "support/strings/StringRecord.h"

extern "C" {
unsigned char* StringToPString(stringStorage* s);
char* StringToCString(stringStorage* s);
uint32_t StringToOSType(stringStorage* s);

uint16_t* StringToWString(stringStorage* s);
void LockWString(uint16_t* text);
void UnlockWString(uint16_t* text);
void SwapWStringLocks(uint16_t* lock, uint16_t* unlock);

void* StringToCFString(stringStorage* s);
void LockCFString(void* s);
void UnlockCFString(void* s);
void SwapCFStringLocks(void* lock, void* unlock);

void lineTrace();
}
