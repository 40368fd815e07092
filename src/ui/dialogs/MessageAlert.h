// A modal message with an icon, a message and an explanation, waited for
// until the user dismisses it. The text always goes to standard error too:
// without a display that is the whole report.
#pragma once
#include <stdint.h>
#include "runtime/core/UpperLayers.h"  // the kMessageAlert... icons
#include "support/strings/String.h"

void MessageAlertShow(int32_t icon, const string& message, const string& explanation);
