/*
 * Defines the inert routines by running the name lists of InertPlatform.h through one macro for
 * each kind of result. Three registry routines are written out by hand because they raise an
 * exception instead of answering.
 */
#include "builtins/platform/InertPlatform.h"

#include "objects/exceptions/ExceptionClasses.h"
#include "objects/exceptions/ExceptionRaise.h"

#define QN_DEFINE_NIL_STUB(name) \
  void* name(...) { return nullptr; }
#define QN_DEFINE_ZERO_STUB(name) \
  int32_t name(...) { return 0; }
#define QN_DEFINE_MINUS_ONE_STUB(name) \
  int32_t name(...) { return -1; }
#define QN_DEFINE_REAL_STUB(name) \
  double name(...) { return 0.0; }
#define QN_DEFINE_EMPTY_STUB(name) \
  void name(...) {}

extern "C" {
// The header declares from these same lists, so a name added there gets its prototype and its body
// together.
QN_INERT_NIL_STUBS(QN_DEFINE_NIL_STUB)
QN_INERT_ZERO_STUBS(QN_DEFINE_ZERO_STUB)
QN_INERT_MINUS_ONE_STUBS(QN_DEFINE_MINUS_ONE_STUB)
QN_INERT_REAL_STUBS(QN_DEFINE_REAL_STUB)
QN_INERT_EMPTY_STUBS(QN_DEFINE_EMPTY_STUB)

void RegistryItemPathCtor(RuntimeObject*, stringStorage*) {
  RuntimeRaiseNewException(RegistryAccessErrorExceptionClassDefinition());
}

void RegistryItemCopyCtor(RuntimeObject*, RuntimeObject*) {
  RuntimeRaiseNewException(RegistryAccessErrorExceptionClassDefinition());
}

RuntimeObject* RuntimeGetDefaultApplicationRegistryItem() {
  RuntimeRaiseNewException(RegistryAccessErrorExceptionClassDefinition());
  // Gives the function a result on the path after the raise.
  return nullptr;
}
}
