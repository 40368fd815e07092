// The System module's window picture: a picture of a window's background
// at a given size, filled with a colour and optionally showing a backdrop
// picture.
#pragma once
#include <stdint.h>

#include "objects/core/RuntimeObject.h"
#include "support/strings/StringRecord.h"

// Hands the System module the member answered here.
void RegisterSystemGraphicsMembers();

extern "C" {
// Title, frame type and the box flags do not change the picture.
RuntimeObject* SystemDrawWindow(RuntimeObject* system, stringStorage* title, int32_t width,
                                int32_t height, int32_t frameType, bool minBox, bool maxBox,
                                bool closeBox, bool growBox, RuntimeObject* backDrop,
                                bool stretchBackDrop, uint32_t fillColor);
}
