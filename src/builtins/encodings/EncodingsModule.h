// The Encodings module (the class "_Encodings"): one read-only property per
// common text encoding, each giving a TextEncoding object, and GetFromCode.
#pragma once
#include <stdint.h>

#include "objects/core/RuntimeObject.h"
#include "objects/classes/ObjectDefinition.h"

enum { kEncodingsPropertyCount = 92 };

ObjectDefinition* EncodingsModuleDefinition();
extern const ClassSpec kEncodingsModule;

extern "C" {
// A new instance of "_Encodings" each time.
RuntimeObject* GetEncodingsObject();
// The TextEncoding of property index (1 to 92); none for another index.
RuntimeObject* EncodingsGetter(RuntimeObject* module, int32_t index);
// The shared TextEncoding object of an encoding value; none for 0xFFFF.
RuntimeObject* EncodingsGetFromCode(RuntimeObject* module, int32_t code);
}
