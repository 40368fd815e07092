// Bin, Hex, Oct, IsNumeric, _NumericType, the clocks and the back-edge
// check of compiled loops.
#include <math.h>
#include <sys/time.h>

#include "builtins/text/NumberText.h"
#include "builtins/text/VariantAccess.h"
#include "runtime/core/UpperLayers.h"
#include "runtime/debugger/DebuggerEntryPoints.h"
#include "runtime/tasks/BackgroundTask.h"
#include "runtime/loop/Pollable.h"
#include "support/strings/StringUtils.h"
#include "support/memory/Toolbox.h"

namespace {

bool IsDigitIn(char c, int32_t radix) {
  if (radix == 16)
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
  // The closing zero byte is no digit in any radix, so loops that step while this holds stop at
  // the end of the text.
  return c >= '0' && c < '0' + radix;
}

// The start value -1 keeps a first tick count of 0 from looking like a tick already served.
int32_t gLastTick = -1;
int32_t gLastCancelCheck;

}  // namespace

extern "C" {

stringStorage* RuntimeBin(int32_t value) {
  return ULongToBinaryString((uint32_t)value).ExtractStringStorage();
}
stringStorage* RuntimeHex(int32_t value) {
  return ULongToHexString((uint32_t)value).ExtractStringStorage();
}
stringStorage* RuntimeOct(int32_t value) {
  return ULongToOctalString((uint32_t)value).ExtractStringStorage();
}

bool RuntimeIsNumeric(void* variant) {
  if (!variant) return false;
  const VariantAccess* access = CurrentVariantAccess();
  if (!access) return false;
  switch (access->varType(variant)) {
    case kVarTypeInteger:
    case kVarTypeDouble:
      return true;
    case kVarTypeString:
      return TextIsNumeric(string::Adopt(access->toString(variant)));
    default:
      return false;
  }
}

// Answers 0 for no number, 1 for an integer and 2 for a double. No sign or blank is accepted in
// front, so "-5" answers 0.
int32_t RuntimeTypeOfNumeric(stringStorage* textIn) {
  string text(textIn);
  const char* p = text.CString();
  if (p[0] == '&') {
    int32_t radix = (p[1] | 0x20) == 'h' ? 16 : (p[1] | 0x20) == 'o' ? 8 : (p[1] | 0x20) == 'b' ? 2 : 0;
    if (!radix) return 0;
    p += 2;
    while (IsDigitIn(*p, radix)) p++;
    return *p ? 0 : 1;
  }
  if (!IsDigitIn(*p, 10) && *p != '.') return 0;
  double mantissa = 0, scale = 1;
  bool point = false, exponent = false, digits = false;
  for (; IsDigitIn(*p, 10); p++, digits = true) mantissa = mantissa * 10 + (*p - '0');
  if (*p == '.') {
    point = true;
    // scale shrinks to a tenth before each digit is added: ".25" adds 2 * 0.1 and then 5 * 0.01.
    for (p++; IsDigitIn(*p, 10); p++, digits = true) mantissa += (*p - '0') * (scale /= 10);
  }
  if (!digits) return 0;
  if (*p == 'e' || *p == 'E') {
    exponent = true;
    p++;
    int32_t sign = *p == '-' ? -1 : 1;
    if (*p == '+' || *p == '-') p++;
    double power = 0;
    for (; IsDigitIn(*p, 10); p++) power = power * 10 + (*p - '0');
    mantissa *= pow(10, sign * power);
  }
  if (*p) return 0;
  // The way of writing counts before the value: "5." and "1e2" answer 2 though they are whole.
  // Plain digits answer 1 up to 2147483647 and 2 from 2147483648 on.
  return point || exponent || mantissa > 2147483647.0 ? 2 : 1;
}

int32_t RuntimeTicks() { return (int32_t)QN::TickCount(); }

double RuntimeMicroseconds() {
  // This is the wall clock, so the difference of two answers can jump when the system time is set.
  struct timeval now;
  gettimeofday(&now, nullptr);
  return (double)now.tv_sec * 1000000.0 + (double)now.tv_usec;
}

int32_t RuntimeBackgroundTask() {
  int32_t now = (int32_t)QN::TickCount();
  if (now == gLastTick) return now;
  // The tick is marked before any task is served, so a loop that runs inside a task and comes back
  // here within the same tick returns at once.
  gLastTick = now;
  BackgroundTaskServeDue(false);
  // A debug build hears its debugger (a BREAK, say) while its code runs a
  // long loop.
  if (RuntimeInDebugBuild()) {
    NetLayer().pollSockets(false);
    PollableListPollAll();
  }
  // The flag is refreshed when more than 60 ticks have passed. The first test covers a tick count
  // that has fallen below the stored one, as when it wraps to negative.
  if (now < gLastCancelCheck || now - gLastCancelCheck > 60) {
    UpdateUserCancelledFlag();
    gLastCancelCheck = now;
  }
  // Serving may have taken several ticks; reading the clock again keeps the next back-edge from
  // serving anew for a tick spent in here.
  gLastTick = (int32_t)QN::TickCount();
  return gLastTick;
}

}  // extern "C"
