// Raising the dialect's exceptions, from compiled code and from the
// runtime's own functions. Every raise returns to its caller like an
// ordinary call; when a handler was found, one return on the way back (the
// one out of the function that the handler's function called) lands in the
// handler instead of after its call.
#pragma once
#include <stdint.h>

#include "objects/core/RuntimeObject.h"
#include "objects/classes/ObjectDefinition.h"
#include "objects/exceptions/FrameWalk.h"

typedef void (*ExceptionHook)(RuntimeObject* exception);

extern "C" {
// Entry points of compiled code. The first two are written in assembly so
// that they add no frame record of their own: the first record the walk
// examines is the one whose return address leads back to their caller.
void RuntimeRaiseException(RuntimeObject* exception);
void RuntimeReraiseException(RuntimeObject* exception);
void RuntimeUnhandledException(RuntimeObject* exception);
void RuntimeRaiseFunctionNotFoundException(stringStorage* functionName,
                                           stringStorage* libraryName);

// The walk behind the two assembly entry points: record is the frame record
// they built, whose return address leads to their caller.
void ExceptionRaiseFromRecord(FrameRecord* record, RuntimeObject* exception, int32_t callHook);
}

// Raises made by the runtime's own code rather than by compiled code: each
// returns to its caller as the entry points above do.
void RuntimeRaiseNilObjectException();
void RuntimeRaiseIllegalCastException();
void RuntimeRaiseOutOfBoundsException();
void RuntimeRaiseExceptionOfClass(RuntimeClass* runtimeClass);
void RuntimeRaiseNewException(ObjectDefinition* definition);
void RuntimeRaiseExceptionWithMessage(ObjectDefinition* definition, const string& message,
                                      int32_t errorNumber);

// The raise hook (the debugger's) sees every exception raised, except
// re-raises; the unhandled-exception handler (installed at start-up) gets
// those that nobody handles. Null removes either.
void SetRaiseExceptionHook(ExceptionHook hook);
void SetUnhandledExceptionHandler(ExceptionHook handler);
