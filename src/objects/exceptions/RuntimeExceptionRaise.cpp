/*
 * Looks up an exception class by name and raises a new exception of it.
 */
#include "objects/core/RuntimeExceptionRaise.h"

#include "objects/exceptions/ExceptionClasses.h"
#include "objects/exceptions/ExceptionRaise.h"

void RaiseRuntimeExceptionNamed(const char* className) {
  RuntimeRaiseNewException(FindExceptionClassDefinition(className));
}
