// Pictures read from files and written to them: the kind of a picture file
// (by its name's extension, else a bitmap by its first bytes), the readers
// of each kind (bitmaps through the drawing layer's BMP decoder, the other
// formats through gdk-pixbuf), and the writer of uncompressed 24-bit
// bitmaps (graphics/bmp/BMPFormat.h).
#pragma once
#include <stdint.h>

#include "objects/core/RuntimeObject.h"
#include "support/strings/String.h"

class FolderItemImp;
class RandomAccessMechanism;

enum PictureFileKind : int32_t {
  kPictureFileUnknown = 0,
  kPictureFilePNG = 150,
  kPictureFileJPEG = 151,
  kPictureFileBMP = 350,
  kPictureFileXPM = 400,
  kPictureFileXBM = 401,
  kPictureFileGIF = 402,
  kPictureFileTIFF = 403,
};

// The kind of the file the item names: its path's extension (without
// regard to case), else kPictureFileBMP when the file begins with "BM".
int32_t PictureKindForFile(FolderItemImp& item);
// A new Picture (one reference, the caller's) with the file's pixels, or
// null when the file cannot be read or decoded as that kind. A file whose
// bytes are a bitmap's is read as a bitmap whatever kind its name gave.
RuntimeObject* PictureFromFile(FolderItemImp& item, int32_t kind);

// Whether the picture has pixels that can be saved.
bool PictureHasPixels(RuntimeObject* picture);
// Writes the picture as an uncompressed 24-bit bitmap file into the stream
// (rows bottom-up, each padded to 4 bytes, the resolution in pixels per
// metre); false when it has no pixels or a write failed.
bool PictureWriteBMP(RuntimeObject* picture, RandomAccessMechanism* stream);
