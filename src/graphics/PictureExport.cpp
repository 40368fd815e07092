/*
 * Saves a picture as a BMP file, either to a given path or to one chosen in a registered dialog.
 * The whole file is built in memory and written only if encoding succeeded.
 */
#include "graphics/PictureExport.h"

#include <glib.h>

#include <vector>

#include "graphics/BMPEncode.h"
#include "graphics/Picture.h"
#include "objects/exceptions/ExceptionRaise.h"

namespace {
PictureSaveDialog gDialog = nullptr;
}  // namespace

void SetPictureSaveDialog(PictureSaveDialog dialog) { gDialog = dialog; }

bool PictureWriteBMPFile(RuntimeObject* picture, const std::string& path) {
  if (!picture) return false;
  // A picture without pixels of its own (vector objects) is saved as it
  // draws.
  RuntimeObject* flat = PictureGetPane(picture) ? nullptr : PictureFlatten(picture);
  std::vector<uint8_t> bytes;
  bool ok = BMPEncodePane(PictureGetPane(flat ? flat : picture), &bytes) &&
            g_file_set_contents(path.c_str(), (const gchar*)bytes.data(), (gssize)bytes.size(),
                                nullptr);
  // Only the temporary flattened copy is given up here; the caller's picture keeps its references.
  RuntimeUnlockObject(flat);
  return ok;
}

extern "C" int32_t exportPicture(RuntimeObject* picture) {
  if (!picture) {
    RuntimeRaiseNilObjectException();
    return 0;
  }
  std::string path;
  // A missing dialog, a cancelled one and a failed write all give 0; only a nil picture raises an
  // exception.
  if (!gDialog || !gDialog(string("Export Image As:"), string("Untitled Image") + string(".bmp"),
                           &path))
    return 0;
  return PictureWriteBMPFile(picture, path) ? 1 : 0;
}
