// The EndOfLine class (the platform line ending and those of three
// platforms) and ReplaceLineEndings.
#pragma once
#include <stdint.h>

#include "objects/core/RuntimeObject.h"
#include "objects/classes/ObjectDefinition.h"
#include "support/strings/String.h"

// The class "EndOfLine", built once on first request.
ObjectDefinition* EndOfLineClassDefinition();
extern const ClassSpec kEndOfLineClass;

// Every line break of text ("\r\n", "\r" or "\n") replaced by ending.
string ReplaceLineEndings(const string& text, const string& ending);

extern "C" {
RuntimeObject* RuntimeGetEndOfLineObject();
stringStorage* RuntimeReplaceLineEndings(stringStorage* text, stringStorage* ending);
stringStorage* getMacEndOfLine(RuntimeObject* self, int32_t parameter);
stringStorage* getWin32EndOfLine(RuntimeObject* self, int32_t parameter);
stringStorage* getUNIXEndOfLine(RuntimeObject* self, int32_t parameter);
// Operator_Convert: the platform ending, "\n".
stringStorage* RuntimeEndOfLine(RuntimeObject* self);
// Operator_Add: the ending followed by s; Operator_AddRight: s, then it.
stringStorage* RuntimeEndOfLineAdd(RuntimeObject* self, stringStorage* s);
stringStorage* RuntimeEndOfLineAddRight(RuntimeObject* self, stringStorage* s);
// Operator_Compare: the platform ending compared with s, case counted.
int32_t RuntimeEndOfLineCompare(RuntimeObject* self, stringStorage* s);
}
