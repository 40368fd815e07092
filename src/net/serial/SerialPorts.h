// Every Serial object, on one list, and their poll, served with the
// sockets' by the main loop and the PollingTask. While the debugger holds
// the program stopped the polls are held and do nothing.
#pragma once
#include <stdint.h>

struct SerialObject;

// Linked at the head by the initializer, unlinked by the finalizer.
void SerialListAdd(SerialObject* serial);
void SerialListRemove(SerialObject* serial);

// Polls every Serial object once, from the head, without blocking.
void SerialPollAll();

// The hold on the polls.
void SerialHoldPolls();
void SerialReleasePolls();
bool SerialPollsHeld();

// An open port keeps the PollingTask polling while the loop waits.
void SerialPortOpened();
void SerialPortClosed();
bool SerialAnyOpen();
