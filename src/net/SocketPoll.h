// The main loop's polls of the sockets and serial ports.
#pragma once

// Polls every socket once without blocking; with skipOwned, sockets that
// have an owner object are left out.
void RuntimePollSockets(bool skipOwned);
// Polls every open serial port.
void SerialPollAll();
