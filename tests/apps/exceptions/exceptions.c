/* The dialect's exceptions in an application: protected regions laid out as
 * the compiler lays them out, around calls that raise NilObjectException
 * (from the runtime), FunctionNotFoundException (with a message), and an
 * exception raised by the application's own destructor while the runtime is
 * destroying an object (a callback through the runtime's frames). A nested
 * region's handler is hidden from a raise outside it. The raise entry points
 * are also called with the stack off its usual alignment. (A raise that
 * nobody handles: unhandled_exception.c.) */
#include "QNRuntime.h"
#include "QNTry.h"

QN_LIBC(int, printf, (const char*, ...));

void RuntimeRaiseException(void* e);
void RuntimeNilObject(void);
void RuntimeRaiseFunctionNotFoundException(const QNString* f, const QNString* l);
int32_t intGetter(void* o, int32_t offset);
const QNString* stringGetter(void* o, int32_t offset);

#define REGION_MARK(mark) QN_ASM_REGION_MARK(mark)

/* fn(arg) inside a nested region (inner != 0) or before it, within one
 * protected region; answers 1 from the inner handler, 2 from the outer one,
 * 0 when no handler ran. The exception received goes to *caught. */
int32_t TryNested(void (*fn)(void*), void* arg, int32_t inner, void** caught);
__asm__(
    ".text\n"
    "TryNested:\n"
    "  pushl %ebp\n"
    "  movl %esp, %ebp\n"
    "  subl $24, %esp\n"
    "  movl $0, -4(%ebp)\n"
    "  movl %esp, -8(%ebp)\n"
    "  cmpl $0, 16(%ebp)\n"
    "  jne 1f\n"
    "  pushl 12(%ebp)\n"
    "  call *8(%ebp)\n"
    "  xorl %eax, %eax\n"
    "  jmp 9f\n"
    "1:\n"
    REGION_MARK(QN_NESTED_REGION_BEGIN)
    "  pushl 12(%ebp)\n"
    "  call *8(%ebp)\n"
    "  xorl %eax, %eax\n"
    "  jmp 9f\n"
    HANDLER_BLOCK
    "  movl $1, %eax\n"
    "  jmp 9f\n"
    REGION_MARK(QN_NESTED_REGION_END)
    "  xorl %eax, %eax\n"
    "  jmp 9f\n"
    HANDLER_BLOCK
    "  movl $2, %eax\n"
    "9:\n"
    "  movl 20(%ebp), %ecx\n"
    "  movl -4(%ebp), %edx\n"
    "  movl %edx, (%ecx)\n"
    "  leave\n"
    "  ret\n");

/* Calls raise(e) in a protected region with the stack 4 bytes off 16-byte
 * alignment at the call, as hand-written compiled code may; returns the
 * exception its handler received, or nil. */
void* RaiseOffAlignment(void* e, void (*raise)(void*));
__asm__(
    ".text\n"
    "RaiseOffAlignment:\n"
    "  pushl %ebp\n"
    "  movl %esp, %ebp\n"
    "  subl $24, %esp\n"
    "  movl $0, -4(%ebp)\n"
    "  andl $-16, %esp\n"
    "  subl $8, %esp\n"
    "  movl %esp, -8(%ebp)\n"
    "  pushl 8(%ebp)\n" /* 16n + 4 */
    "  call *12(%ebp)\n"
    HANDLER_BLOCK
    "  movl -4(%ebp), %eax\n"
    "  leave\n"
    "  ret\n");

void RuntimeReraiseException(void* e);

static int32_t gWentOn;

static void RaiseNil(void* unused) {
  RuntimeNilObject();
  ++gWentOn; /* the raising function runs on to its own end */
}

static void RaiseNotFound(void* unused) {
  RuntimeRaiseFunctionNotFoundException(QN_STRING("fopen64"), QN_STRING("libmissing.so"));
  ++gWentOn;
}

static void RaiseGiven(void* e) {
  RuntimeRaiseException(e);
  ++gWentOn;
}

/* The destructor of the application's own class raises. */
static void WidgetDestructor(void* self) {
  RuntimeNilObject();
  ++gWentOn;
}

static void ReleaseObject(void* o) {
  RuntimeUnlockObject(o);
  ++gWentOn;
}

static const char* ClassName(void* e) {
  return e ? QN_TEXT(((RuntimeExceptionObject*)e)->header.runtimeClass->className) : "nil";
}

static void Report(const char* what, void* e) {
  lib_printf("%s: %s", what, ClassName(e));
  if (e) {
    const QNString* message = stringGetter(e, 28);
    lib_printf(" number %d message '%s'", intGetter(e, 24), message ? QN_TEXT(message) : "");
    RuntimeUnlockString(message);
  }
  lib_printf(" (went on %d)\n", gWentOn);
  gWentOn = 0;
  if (e) RuntimeUnlockObject(e);
}

void AppMain(void) {
  RuntimeInit();
  RuntimeInitExternalClasses();

  Report("nil object", TryCall(RaiseNil, 0));
  Report("not found", TryCall(RaiseNotFound, 0));
  Report("nothing raised", TryCall(ReleaseObject, 0));

  RuntimeClass* widget = RuntimeNewClass(0, 0, 0, 0, 0, 0);
  widget->className = (QNString*)QN_STRING("Widget");
  widget->instanceSize = 24;
  widget->destructor = (ObjectRoutine)WidgetDestructor;
  Report("destructor", TryCall(ReleaseObject, RuntimeNewObject(widget)));

  void* e = RuntimeNewObject(RuntimeLookupClass(QN_STRING("OutOfBoundsException")));
  if (!e) {
    lib_printf("no OutOfBoundsException class\n");
    RuntimeExit();
    return;
  }
  void* caught = 0;
  int32_t which = TryNested(RaiseGiven, e, 0, &caught);
  lib_printf("raise outside the nested region: handler %d\n", (int)which);
  Report("outer", caught);
  which = TryNested(RaiseGiven, e, 1, &caught);
  lib_printf("raise inside the nested region: handler %d\n", (int)which);
  Report("inner", caught);
  /* The raise entry points do not depend on their caller's alignment. */
  caught = RaiseOffAlignment(e, RuntimeRaiseException);
  lib_printf("raise off alignment: %s\n", caught == e ? "caught" : "missed");
  if (caught) RuntimeUnlockObject(caught);
  caught = RaiseOffAlignment(e, RuntimeReraiseException);
  lib_printf("reraise off alignment: %s\n", caught == e ? "caught" : "missed");
  if (caught) RuntimeUnlockObject(caught);
  lib_printf("references left: %d\n", (int)((RuntimeExceptionObject*)e)->header.refCount);
  RuntimeUnlockObject(e);

  RuntimeExit();
}
