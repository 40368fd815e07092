// The serial ports' poll, served with the sockets' by the main loop and the
// PollingTask.
#pragma once

// Polls every open serial port once without blocking.
void SerialPollAll();
