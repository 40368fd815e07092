// Raising the dialect's standard exceptions from inside the runtime. The
// object model's core raises them too (a nil object, an illegal cast), so
// this sits in core/; it is defined with the exceptions
// (objects/exceptions/RuntimeExceptionRaise.cpp).
#pragma once

// Raises a new exception of the named class (e.g. "NilObjectException") and
// returns like an ordinary call; the caller then returns its nil result.
void RaiseRuntimeExceptionNamed(const char* className);
