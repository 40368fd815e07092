#pragma once
#include <stdint.h>
// The socket layer's process-wide start and end.
int32_t SocketStartup();
void SocketShutdown();
