// Raising the dialect's standard exceptions from inside the runtime.
#pragma once

// Raises a new exception of the named class (e.g. "NilObjectException") and
// returns like an ordinary call; the caller then returns its nil result.
void RaiseRuntimeExceptionNamed(const char* className);
