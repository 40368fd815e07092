// Placeholder until the thread scheduler: the main thread is the only one.
#include "runtime/StackChecker.h"

extern "C" void QUILInitStackChecker(int32_t) {}
