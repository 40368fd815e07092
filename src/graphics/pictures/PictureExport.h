// Saving a picture to a file the user chooses: the system's save dialog
// (titled "Export Image As:", suggesting "Untitled Image.bmp"), then the
// picture written there as a bitmap (format 0). Both belong to the files
// layer, above this one, which offers them through its hooks
// (runtime/core/UpperLayers.h); without it every export is answered as
// cancelled.
#pragma once
#include <stdint.h>

#include "objects/core/RuntimeObject.h"

extern "C" {
// True when the picture was written. Nil raises NilObjectException.
int32_t exportPicture(RuntimeObject* picture);
}
