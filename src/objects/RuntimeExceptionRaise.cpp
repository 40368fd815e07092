/*
 * Looks up an exception class by name and raises a new exception of it.
 */
#include "objects/RuntimeExceptionRaise.h"

#include "objects/ExceptionClasses.h"
#include "objects/ExceptionRaise.h"

void RaiseRuntimeExceptionNamed(const char* className) {
  RuntimeRaiseNewException(FindExceptionClassDefinition(className));
}
