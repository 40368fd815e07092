// The standard streams of console applications: StandardInputStream and
// StandardOutputStream over the process's own standard input, output and
// error, and the Print and Input statements.
#pragma once
#include <stddef.h>
#include <stdio.h>

#include "objects/core/RuntimeObject.h"
#include "objects/classes/ObjectDefinition.h"

struct StandardStreamInstance {
  RuntimeObject header;
  uint8_t closed;  // set once the stream is closed: writes are dropped
  FILE* file;      // stdin, stdout or stderr
};
static_assert(offsetof(StandardStreamInstance, closed) == 24, "the closed flag comes first");

ObjectDefinition* StandardInputStreamClassDefinition();
ObjectDefinition* StandardOutputStreamClassDefinition();
extern const ClassSpec kStandardInputStreamClass, kStandardOutputStreamClass;
// Bytes as they are written to a terminal or pipe: untagged bytes as they
// are, other texts in UTF-8.
string ConsoleBytes(const string& text);

extern "C" {
stringStorage* RuntimeStdInputReadLine(RuntimeObject* stream);
stringStorage* RuntimeStdInputRead(RuntimeObject* stream, int32_t count, RuntimeObject* encoding);
bool RuntimeStdInputEof(RuntimeObject* stream);
bool RuntimeStdInputError(RuntimeObject* stream);
RuntimeObject* RuntimeStdInputAsSocket(RuntimeObject* stream);
void RuntimeStdOutputStreamWriteLine(RuntimeObject* stream, stringStorage* text);
void RuntimeStdOutputStreamWrite(RuntimeObject* stream, stringStorage* text);
void RuntimeStdOutFlush(RuntimeObject* stream);
bool RuntimeStdOutputError(RuntimeObject* stream);
RuntimeObject* RuntimeStdOutputAsSocket(RuntimeObject* stream);
void RuntimeConsolePrint(stringStorage* text);
stringStorage* RuntimeConsoleInput();
RuntimeObject* RuntimeGetStdIn();
RuntimeObject* RuntimeGetStdOut();
RuntimeObject* RuntimeGetStdErr();
}
