// Hand-written i386 functions laid out as the dialect's compiler lays out a
// protected call: a frame, a saved-stack slot 4 below the exception local,
// the call, then the handler block. They lie between QNTestCodeBegin and
// QNTestCodeEnd, which the tests declare as compiled code.
#pragma once
#include <stdint.h>

#include "objects/core/RuntimeObject.h"

typedef void (*TestCallee)(void* first, void* second);

extern "C" {
extern const uint8_t QNTestCodeBegin[];
extern const uint8_t QNTestCodeEnd[];

// Calls callee(first, second) with pad more bytes of locals below its
// frame; returns 1 when its handler ran, else 0 (the callee returned to the
// call), with what its exception local received in *caught (one reference,
// the handler's).
int32_t QNTestProtectedCall(TestCallee callee, void* first, void* second, RuntimeObject** caught,
                            int32_t pad);
// The same with a handler block whose local offset is 0: nothing is stored.
int32_t QNTestProtectedCallNoLocal(TestCallee callee, void* first, void* second);
// A nested region inside the protected region: with inner 0 the call lies
// outside the nested region (the outer handler answers 2), else inside it
// (the inner handler answers 1); 0 when no handler ran. *caught as above.
int32_t QNTestNestedCall(TestCallee callee, void* first, void* second, RuntimeObject** caught,
                         int32_t inner);
// A function with a frame of its own that calls fn(arg) and returns.
void QNTestFramedRelay(void* fn, void* arg);
}
