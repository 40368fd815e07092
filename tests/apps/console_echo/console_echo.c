/* A console application: a ConsoleApplication subclass whose Run handler
 * prints through Print and the standard streams, reads two lines from
 * standard input (one through StandardInputStream.ReadLine, one through
 * Input), reports end of input, writes to standard error, and returns 3,
 * which becomes the exit status. It needs no display. */
#include "QNRuntime.h"

void RuntimeConsolePrint(const QNString* text);
const QNString* RuntimeConsoleInput(void);
void* RuntimeGetStdIn(void);
void* RuntimeGetStdOut(void);
void* RuntimeGetStdErr(void);
const QNString* RuntimeStdInputReadLine(void* stream);
int32_t RuntimeStdInputEof(void* stream);
void RuntimeStdOutputStreamWrite(void* stream, const QNString* text);
void RuntimeStdOutputStreamWriteLine(void* stream, const QNString* text);
void RuntimeStdOutFlush(void* stream);

static int32_t OnRun(void* app, void* args) {
  void* out = RuntimeGetStdOut();
  void* in = RuntimeGetStdIn();
  void* err = RuntimeGetStdErr();
  RuntimeConsolePrint(QN_STRING("Print says hello"));
  RuntimeStdOutputStreamWrite(out, QN_STRING("Write and "));
  RuntimeStdOutputStreamWriteLine(out, QN_STRING("WriteLine"));
  RuntimeStdOutputStreamWrite(out, QN_STRING("name? "));
  const QNString* first = RuntimeStdInputReadLine(in);
  RuntimeStdOutputStreamWrite(out, QN_STRING("ReadLine: "));
  RuntimeStdOutputStreamWriteLine(out, first);
  const QNString* second = RuntimeConsoleInput();
  RuntimeStdOutputStreamWrite(out, QN_STRING("Input: "));
  RuntimeStdOutputStreamWriteLine(out, second);
  RuntimeConsolePrint((RuntimeStdInputEof(in) & 0xFF) ? QN_STRING("EOF: true")
                                                      : QN_STRING("EOF: false"));
  RuntimeStdOutputStreamWriteLine(err, QN_STRING("to standard error"));
  RuntimeStdOutFlush(out);
  RuntimeUnlockString(first);
  RuntimeUnlockString(second);
  RuntimeUnlockObject(out);
  RuntimeUnlockObject(in);
  RuntimeUnlockObject(err);
  return 3;
}

void AppMain(void) { QNRunConsoleApp(QN_STRING("EchoApp"), (void*)OnRun); }
