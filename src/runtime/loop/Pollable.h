// Objects that the main loop polls once per iteration (the application's
// pollable objects, the debugger link).
#pragma once
#include <stdint.h>

class Pollable {
 public:
  virtual void Poll() = 0;  // first slot: the only operation
  virtual ~Pollable() {}
};

// The process-wide list, in the order of adding.
void PollableListAdd(Pollable* p);
// Removes the last occurrence; a pollable that is not listed changes nothing.
void PollableListRemove(Pollable* p);
// Polls every listed object, last first. A pollable may remove itself (or
// others) while it is polled.
void PollableListPollAll();
int32_t PollableListCount();
