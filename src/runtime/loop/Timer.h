// The dialect's Timer: fires its Action event once or periodically from a
// GLib timeout of the main loop. Compiled code subclasses it, so the
// instance layout is fixed.
#pragma once
#include <stddef.h>
#include <stdint.h>

#include "objects/core/RuntimeObject.h"
#include "objects/classes/Events.h"
#include "objects/classes/ObjectDefinition.h"
#include "runtime/loop/TimerReceivers.h"

enum TimerMode : int32_t { kTimerOff = 0, kTimerSingle = 1, kTimerMultiple = 2 };

struct TimerInstance {
  RuntimeObject header;
  TimerInstance* next;  // the list of all Timers
  int32_t mode;         // TimerMode
  int32_t period;       // milliseconds, never below 1 once set
  int32_t lastReset;    // RuntimeTimerMilliseconds of the last Mode change or Reset
  int32_t enabled;      // 32-bit Boolean: when 0 a firing runs nothing
  uint32_t timeoutId;   // the GLib source; 0 when none
  TimerReceiverList* receivers;  // owned; null while empty
};
static_assert(offsetof(TimerInstance, next) == 24, "Timer layout");
static_assert(offsetof(TimerInstance, mode) == 28, "Timer layout");
static_assert(offsetof(TimerInstance, period) == 32, "Timer layout");
static_assert(offsetof(TimerInstance, lastReset) == 36, "Timer layout");
static_assert(offsetof(TimerInstance, enabled) == 40, "Timer layout");
static_assert(offsetof(TimerInstance, timeoutId) == 44, "Timer layout");
static_assert(offsetof(TimerInstance, receivers) == 48, "Timer layout");
static_assert(sizeof(TimerInstance) == 52, "Timer layout");

inline TimerInstance* TimerFields(RuntimeObject* timer) {
  return reinterpret_cast<TimerInstance*>(timer);
}

// The class definition "Timer", built once on first request.
ObjectDefinition* TimerClassDefinition();
extern const ClassSpec kTimerClass;

// Action: the Timer fired.
inline Event<void(RuntimeObject*)> TimerActionEvent{TimerClassDefinition, "Action", "",
                                                    kRowConsoleSafe};

// Milliseconds of the 60 Hz tick clock, wrapped into 32 bits.
int32_t RuntimeTimerMilliseconds();
// The head of the list of all live Timers (newest first).
TimerInstance* FirstTimer();

extern "C" {
void RuntimeTimerConstructor(RuntimeObject* self);
void RuntimeTimerDestructor(RuntimeObject* self);
void timerModeSetter(RuntimeObject* self, int32_t ignored, int32_t mode);
void timerPeriodSetter(RuntimeObject* self, int32_t ignored, int32_t period);
void RuntimeTimerReset(RuntimeObject* self);
void TimerAddActionNotificationReceiver(RuntimeObject* self, RuntimeObject* receiver);
void TimerRemoveActionNotificationReceiver(RuntimeObject* self, RuntimeObject* receiver);
}
