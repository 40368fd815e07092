// The script interface: inert on this platform. The callers' arguments are
// ignored (cdecl leaves them to the caller), so none are declared.
#pragma once
#include <stdint.h>

extern "C" {
void RuntimeScriptExecute();
void RuntimeAddStringScriptParam();
void RuntimeAddIntegerScriptParam();
void RuntimeCompleteParamScriptExecute();
int32_t RuntimeScriptFunction();
int32_t RuntimeStartParamScript();
int32_t RuntimeCompleteParamScriptFunction();
}
