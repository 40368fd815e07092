// The SpecialFolder module: one FolderItem property per folder code, and
// GetFromCode for a code given as four characters. Only the codes of the
// Unix folders name anything here; every other property is nil.
#pragma once
#include <stdint.h>

#include "objects/core/RuntimeObject.h"
#include "objects/classes/ObjectDefinition.h"

ObjectDefinition* SpecialFolderClassDefinition();
extern const ClassSpec kSpecialFolderClass;

extern "C" {
// A new instance of the module (the global function SpecialFolder).
RuntimeObject* systemGetSpecialFoldersClass();
RuntimeObject* getSpecialFolderObject();
// The folder of a code (the property's parameter), or nil.
RuntimeObject* GetSpecialFolder(RuntimeObject* module, int32_t code);
// The first four bytes of the text as a little-endian code (missing bytes
// count as 0); nil for the empty text.
RuntimeObject* GetSpecialFolderFromCode(RuntimeObject* module, stringStorage* text);
}
