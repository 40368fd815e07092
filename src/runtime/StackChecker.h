#pragma once
#include <stdint.h>
// Makes the calling thread a scheduled thread with the given stack window.
extern "C" void QUILInitStackChecker(int32_t stackWindow);
