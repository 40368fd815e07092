// Three small interfaces that the class library shares: Readable,
// Writeable and _Pollable (whose one method the main loop calls).
#pragma once
#include "objects/classes/ObjectDefinition.h"

ObjectDefinition* ReadableInterfaceDefinition();
ObjectDefinition* WriteableInterfaceDefinition();
ObjectDefinition* PollableInterfaceDefinition();
extern const ClassSpec kReadableInterface, kWriteableInterface, kPollableInterface;
