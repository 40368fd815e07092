// The plug-in interface for strings: reference counts, C and
// length-prefixed views, building, encodings and captions. A null record
// is the empty string everywhere.
#pragma once
#include <stdint.h>

#include "support/strings/String.h"

extern "C" {
void QUILLockString(QUILstringStruct* record);
void QUILUnlockString(QUILstringStruct* record);
// Views into the record; no reference is added.
char* StringGetCString(QUILstringStruct* record);
unsigned char* StringGetPString(QUILstringStruct* record);
// A new record (one reference, the caller's) of length bytes, tagged
// unknown; null for a length below 1. Null bytes give zero bytes.
QUILstringStruct* QUILBuildString(const char* bytes, int32_t length);
uint32_t QUILGetStringEncoding(QUILstringStruct* record);
void QUILSetStringEncoding(QUILstringStruct* record, uint32_t encoding);
QUILstringStruct* QUILConvertString(QUILstringStruct* record, uint32_t encoding);
uint32_t QUILGetFontEncoding(const char* fontName);
// Replaces *text by the caption without its accelerator marks ("&" dropped,
// "&&" kept as one "&"), releasing the reference *text held.
void QUILStripAmpersands(QUILstringStruct** text);
}

// The caption rule alone.
string StripAccelerators(const string& caption);
