/*
 * Tells plug-ins about the runtime and lets them have due background tasks served.
 */
#include "runtime/plugins/QUILRuntimeQueries.h"

#include "runtime/tasks/BackgroundTask.h"

extern "C" {

int32_t QUILinRuntime() { return 1; }

double QUILGetQNVersion() { return kQNRuntimeVersion; }

void QUILYieldToQN() { BackgroundTaskServeDue(false); }

}  // extern "C"
