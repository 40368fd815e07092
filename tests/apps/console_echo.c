/* A console application: a ConsoleApplication subclass whose Run handler
 * prints through Print and the standard streams, reads two lines from
 * standard input (one through StandardInputStream.ReadLine, one through
 * Input), reports end of input, writes to standard error, and returns 3,
 * which becomes the exit status. It needs no display. */
#include "QNRuntime.h"

QN_LIBC(int, strcmp, (const char*, const char*));



void RuntimeInitExternalClasses(void);
void RuntimeRegisterConsoleAppObject(void* app, int32_t service);
void RuntimeRun(void);
RuntimeClass* RuntimeLookupClass(const QNString* name);
RuntimeClass* RuntimeNewClass(RuntimeClass* base, int32_t methods, int32_t interfaces,
                              int32_t events, int32_t members, int32_t properties);
void* RuntimeNewObject(RuntimeClass* c);
void RuntimeUnlockObject(void* o);
void RuntimeUnlockString(const QNString* s);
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

/* ReadLine and Input draw on the same standard input, so their order decides which line each gets:
   the first goes to ReadLine, the second to Input, and only then is end of input tested. */
static int32_t OnRun(void* app, void* args) {
  void* out = RuntimeGetStdOut();
  void* in = RuntimeGetStdIn();
  void* err = RuntimeGetStdErr();
  RuntimeConsolePrint(QN_STRING("Print says hello"));
  RuntimeStdOutputStreamWrite(out, QN_STRING("Write and "));
  RuntimeStdOutputStreamWriteLine(out, QN_STRING("WriteLine"));
  /* No newline follows the prompt. With piped input nothing is echoed, so "ReadLine: " appears on
     the same output line as "name? ". */
  RuntimeStdOutputStreamWrite(out, QN_STRING("name? "));
  const QNString* first = RuntimeStdInputReadLine(in);
  RuntimeStdOutputStreamWrite(out, QN_STRING("ReadLine: "));
  RuntimeStdOutputStreamWriteLine(out, first);
  const QNString* second = RuntimeConsoleInput();
  RuntimeStdOutputStreamWrite(out, QN_STRING("Input: "));
  RuntimeStdOutputStreamWriteLine(out, second);
  /* Only the low byte of the result counts as the Boolean: 0x100 would read as false, 0x101 as
     true. */
  RuntimeConsolePrint((RuntimeStdInputEof(in) & 0xFF) ? QN_STRING("EOF: true")
                                                      : QN_STRING("EOF: false"));
  RuntimeStdOutputStreamWriteLine(err, QN_STRING("to standard error"));
  /* Flushed while the stream object is still held, before the references are let go. */
  RuntimeStdOutFlush(out);
  RuntimeUnlockString(first);
  RuntimeUnlockString(second);
  RuntimeUnlockObject(out);
  RuntimeUnlockObject(in);
  RuntimeUnlockObject(err);
  return 3;
}

void AppMain(void) {
  RuntimeInit();
  RuntimeInitExternalClasses();
  RuntimeClass* base = RuntimeLookupClass(QN_STRING("ConsoleApplication"));
  /* The subclass takes all its table sizes from the base, so it has no room for methods, events or
     properties of its own; it only replaces a handler. */
  RuntimeClass* mine = RuntimeNewClass(base, base->methodCount, base->interfaceCount,
                                       base->eventCount, base->memberCount, base->propertyCount);
  mine->className = QN_STRING("EchoApp");
  /* No fields are added, so an instance needs just the base's size. */
  mine->instanceSize = base->instanceSize;
  /* An entry may have no name, hence the null test before strcmp. The match is exact and
     case-sensitive, and if no entry is called "Run" the loop ends silently with OnRun not
     installed. */
  for (int32_t i = 0; i < mine->eventCount; i++)
    if (mine->eventTable[i].name && lib_strcmp(QN_TEXT(mine->eventTable[i].name), "Run") == 0)
      mine->eventTable[i].handler = (void*)OnRun;
  void* app = RuntimeNewObject(mine);
  RuntimeRegisterConsoleAppObject(app, 0);
  /* This function's reference is dropped only after the object has been registered; the other way
     round, the runtime could be handed an object already freed. */
  RuntimeUnlockObject(app);
  RuntimeRun();
  RuntimeExit();
}
