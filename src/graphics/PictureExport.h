// Saving a picture to a file the user chooses: the system's save dialog
// (titled "Export Image As:", suggesting "Untitled Image.bmp"), then the
// picture written there as a BMP file.
//
// The dialog belongs to the files layer, above this one: it registers the
// function that shows it. Until one is registered, every export is answered
// as cancelled.
#pragma once
#include <stdint.h>

#include <string>

#include "objects/RuntimeObject.h"
#include "support/String.h"

// Shows the save dialog with the title and suggested file name; true and
// the chosen file's path, or false when the user cancelled.
typedef bool (*PictureSaveDialog)(const string& title, const string& suggestedName,
                                  std::string* path);
void SetPictureSaveDialog(PictureSaveDialog dialog);

// Writes the picture's pixels to the file as a BMP (format 0); false when
// it has none or the file cannot be written.
bool PictureWriteBMPFile(RuntimeObject* picture, const std::string& path);

extern "C" {
// True when the picture was written. Nil raises NilObjectException.
int32_t exportPicture(RuntimeObject* picture);
}
