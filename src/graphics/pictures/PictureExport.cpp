/*
 * Asks the user for a destination and has the files layer write the picture there; the chosen item
 * is unlocked here once the write has returned.
 */
#include "graphics/pictures/PictureExport.h"

#include "objects/exceptions/ExceptionRaise.h"
#include "runtime/core/UpperLayers.h"

extern "C" int32_t exportPicture(RuntimeObject* picture) {
  if (!picture) {
    RuntimeRaiseNilObjectException();
    return 0;
  }
  RuntimeObject* item =
      FilesLayer().askSaveFolderItem(string("Export Image As:"), string("Untitled Image") + ".bmp");
  if (!item) return 0;
  bool written = FilesLayer().savePicture(item, picture, 0);
  RuntimeUnlockObject(item);
  return written ? 1 : 0;
}
