// No serial port class exists yet, so no port is ever open.
#include "net/serial/SerialPorts.h"

void SerialPollAll() {}
