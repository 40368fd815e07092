/* A program to debug. Each statement of the small dialect program below is
 * preceded by the call that compiled code makes before a statement,
 * RuntimeDebuggerEntry with the statement's line: imagelink --debug links
 * those calls (and starts and ends the program through the debugger's entry
 * points), an ordinary image has them taken out.
 *
 *    1  answer = 42
 *    2  widget = New Widget
 *    3  total = Twice(answer)
 *    4  total = Twice(total)
 *    5  values = Array(1, 2, 3)              an Integer array, upper bound 2
 *    6  number = 7 (a Variant), text = "hello", failure = New RuntimeException
 *    7  Try: Raise New NilObjectException: Catch: End Try
 *    8  widget = Nil
 *    9  values = Nil
 *   10  While Not done: background work: Wend    (QN_DEBUG_WAIT: not done)
 *   11  Print answer, total, text
 *   12  Function Twice(x):  result = x * 2
 *   13                      Return result
 *
 * Before the first statement it prints the addresses of its variables, so
 * that the test playing the development environment can look at them. With
 * QN_DEBUG_TCP set it debugs over TCP from "localhost". */
#include "QNRuntime.h"
#include "QNTry.h"

QN_LIBC(int, printf, (const char*, ...));
QN_LIBC(int, fflush, (void*));
QN_LIBC(char*, getenv, (const char*));

void RuntimeDebuggerEntry(int32_t line);
void RemoteDebuggerStartup(const QNString* host);
void RuntimeNilObject(void);
void* intToVariant(int32_t v);
void* CreateArray(int32_t dimensions, int32_t kind, ...);
void RuntimeUnlockArray(void* array);
int32_t RuntimeBackgroundTask(void);

#define STATEMENT(line) RuntimeDebuggerEntry(line)

volatile int32_t gAnswer;
volatile int32_t gTotal;
void* volatile gWidget;
void* volatile gValues;
void* volatile gNumber;
void* volatile gNothing;
const QNString* volatile gText;
void* volatile gFailure;
volatile int32_t gDone;

__attribute__((noipa)) int32_t Twice(int32_t x) {
  int32_t result;
  STATEMENT(12);
  result = x * 2;
  STATEMENT(13);
  return result;
}

static void RaiseNil(void* unused) { RuntimeNilObject(); }

void AppMain(void) {
  RuntimeInit();
  RuntimeInitExternalClasses();
  gDone = lib_getenv("QN_DEBUG_WAIT") ? 0 : 1;
  if (lib_getenv("QN_DEBUG_TCP")) RemoteDebuggerStartup(QN_STRING("localhost"));
  lib_printf("addresses answer=%08X widget=%08X values=%08X number=%08X nothing=%08X "
             "text=%08X failure=%08X done=%08X\n",
             (unsigned)&gAnswer, (unsigned)&gWidget, (unsigned)&gValues, (unsigned)&gNumber,
             (unsigned)&gNothing, (unsigned)&gText, (unsigned)&gFailure, (unsigned)&gDone);
  lib_fflush(0);

  STATEMENT(1);
  gAnswer = 42;
  STATEMENT(2);
  RuntimeClass* widget = RuntimeNewClass(0, 0, 0, 0, 0, 0);
  widget->className = (QNString*)QN_STRING("Widget");
  widget->instanceSize = 24;
  gWidget = RuntimeNewObject(widget);
  STATEMENT(3);
  gTotal = Twice(gAnswer);
  STATEMENT(4);
  gTotal = Twice(gTotal);
  STATEMENT(5);
  gValues = CreateArray(1, 0, 2);
  STATEMENT(6);
  gNumber = intToVariant(7);
  gText = QN_STRING("hello");
  gFailure = RuntimeNewObject(RuntimeLookupClass(QN_STRING("RuntimeException")));
  ((RuntimeExceptionObject*)gFailure)->errorNumber = 42;
  ((RuntimeExceptionObject*)gFailure)->message = (QNString*)QN_STRING("boom");
  STATEMENT(7);
  void* caught = TryCall(RaiseNil, 0);
  if (caught) RuntimeUnlockObject(caught);
  STATEMENT(8);
  RuntimeUnlockObject(gWidget);
  gWidget = 0;
  STATEMENT(9);
  RuntimeUnlockArray(gValues);
  gValues = 0;
  STATEMENT(10);
  int32_t start = RuntimeBackgroundTask();
  /* Never longer than a minute, whatever the test does. */
  while (!gDone && RuntimeBackgroundTask() - start < 3600) {
  }
  STATEMENT(11);
  lib_printf("answer=%d total=%d text=%s caught=%s done=%d\n", (int)gAnswer, (int)gTotal,
             QN_TEXT(gText), caught ? "yes" : "no", (int)gDone);
  lib_fflush(0);
  RuntimeExit();
}
