// The script interface of other platforms: compiled code may call it, and
// on this one it does nothing.
#include "runtime/glue/RuntimeGlueScript.h"

extern "C" void RuntimeScriptExecute() {}
extern "C" void RuntimeAddStringScriptParam() {}
extern "C" void RuntimeAddIntegerScriptParam() {}
extern "C" void RuntimeCompleteParamScriptExecute() {}
extern "C" int32_t RuntimeScriptFunction() { return 0; }
extern "C" int32_t RuntimeStartParamScript() { return 0; }
extern "C" int32_t RuntimeCompleteParamScriptFunction() { return 0; }
