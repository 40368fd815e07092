// Holding the user's input while the runtime waits for an answer that only
// comes through the event loop (the clipboard's owner telling what it
// holds). Such a wait runs a loop of its own, and without the hold that
// loop would hand on keys and clicks that came after the event being
// handled: a key typed behind a shifted one (whose shortcut check asks the
// clipboard) reached the edit field before it.
//
// While a hold stands, every event but those of the selection protocol is
// kept back, in order; when the last hold ends they are handed on, oldest
// first, before any event that came after them: right after the event
// whose handling held them, or (a hold outside any event, such as a
// timer's) at the start of the next loop iteration.
#pragma once

class InputHold {
 public:
  InputHold();
  ~InputHold();
  InputHold(const InputHold&) = delete;
  InputHold& operator=(const InputHold&) = delete;
};

// How many events are kept back now (for tests).
int InputHoldPending();
