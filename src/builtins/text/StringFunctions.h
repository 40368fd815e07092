// The dialect's string built-ins (Left, Mid, InStr, Replace, the fields,
// case changes, StrComp, Trim) and the cores that other subsystems call.
// Positions are 1-based; the plain functions count characters (code points
// of UTF-8, 2-byte units of UTF-16, bytes of every other encoding), the B
// forms count bytes. Every entry point borrows its string arguments and
// returns a new reference that the caller owns; nil is the empty string.
#pragma once
#include <stdint.h>

#include "objects/core/RuntimeArray.h"
#include "support/containers/SimpleVector.h"
#include "support/strings/String.h"

// Cores.
// 1-based position of pattern in source at or after start, case-blind; 0
// when absent. With bytePositions, start and result count bytes in UTF-8 too.
int32_t InStrCore(int32_t start, const string& source, const string& pattern, bool bytePositions);
// 0-based form: the position from start (0-based), -1 when absent.
int32_t RuntimeInStrFrom(const string& pattern, const string& text, int32_t start,
                         bool bytePositions = false);
// Byte-exact search from a 0-based byte offset: 0-based offset or -1
// (StringFindFrom: an empty pattern gives start, an empty source -1).
int32_t InStrBCore(int32_t start, const string& source, const string& pattern);
// Every case-blind occurrence of oldText replaced by newText.
string ReplaceAllCore(const string& source, const string& oldText, const string& newText);
// The field count and the n-th field (1-based), delimiter found as the
// dialect's CountFields and NthField find it (byte-exact when bytes).
int32_t CountFieldsCore(const string& source, const string& delimiter, bool bytes);
string NthFieldCore(const string& source, const string& delimiter, int32_t n, bool bytes);
// The fields of Split (bytes: SplitB) appended to out.
void StringSplitToVector(const string& source, const string& delimiter, bool bytes,
                         SimpleVector<string>* out);
// The elements joined with the delimiter between each two.
string StringJoinCore(const SimpleVector<string>& elements, const string& delimiter);
// StrComp: mode 0 compares raw bytes, any other mode code points with case.
int32_t StrCompCore(const string& a, const string& b, int32_t mode);

extern "C" {
stringStorage* StringLeft(stringStorage* s, int32_t n);
stringStorage* StringDBCSLeft(stringStorage* s, int32_t n);
stringStorage* StringRight(stringStorage* s, int32_t n);
stringStorage* StringDBCSRight(stringStorage* s, int32_t n);
stringStorage* StringMid2(stringStorage* s, int32_t start);
stringStorage* StringMid3(stringStorage* s, int32_t start, int32_t length);
stringStorage* StringDBCSMid2(stringStorage* s, int32_t start);
stringStorage* StringDBCSMid3(stringStorage* s, int32_t start, int32_t length);
int32_t StringLen(stringStorage* s);
int32_t StringDBCSLen(stringStorage* s);
int32_t StringAsc(stringStorage* s);
int32_t StringDBCSAsc(stringStorage* s);

int32_t StringInStr(int32_t start, stringStorage* source, stringStorage* pattern);
int32_t StringExtendsInStr(stringStorage* source, int32_t start, stringStorage* pattern);
int32_t StringInStrB(int32_t start, stringStorage* source, stringStorage* pattern);
int32_t StringExtendsInStrB(stringStorage* source, int32_t start, stringStorage* pattern);

stringStorage* StringUCase(stringStorage* s);
stringStorage* StringLCase(stringStorage* s);
stringStorage* StringTitleCase(stringStorage* s);

int32_t StringStrCompare(stringStorage* a, stringStorage* b, int32_t mode);
// The comparison behind the dialect's string operators: case-blind, -1, 0
// or 1.
int32_t RuntimeStringCompare(stringStorage* a, stringStorage* b);

stringStorage* StringReplace(stringStorage* source, stringStorage* oldText, stringStorage* newText);
stringStorage* StringReplaceAll(stringStorage* source, stringStorage* oldText,
                                stringStorage* newText);
stringStorage* StringReplaceB(stringStorage* source, stringStorage* oldText,
                              stringStorage* newText);
stringStorage* StringReplaceAllB(stringStorage* source, stringStorage* oldText,
                                 stringStorage* newText);

int32_t StringCountFields(stringStorage* source, stringStorage* delimiter);
int32_t StringCountFieldsB(stringStorage* source, stringStorage* delimiter);
stringStorage* StringNthField(stringStorage* source, stringStorage* delimiter, int32_t n);
stringStorage* StringNthFieldB(stringStorage* source, stringStorage* delimiter, int32_t n);
// Split and SplitB answer a new String array; Join takes one.
RuntimeArray* StringSplit(stringStorage* source, stringStorage* delimiter);
RuntimeArray* StringSplitB(stringStorage* source, stringStorage* delimiter);
stringStorage* StringJoin(RuntimeArray* array, stringStorage* delimiter);

stringStorage* runTrim(stringStorage* s);
stringStorage* runLTrim(stringStorage* s);
stringStorage* runRTrim(stringStorage* s);

// The zero-based index of the first byte equal to byte at or after start
// (a negative start counts as 0); -1 when there is none.
int32_t StringFindByte(int32_t start, stringStorage* text, int32_t byte);
}
