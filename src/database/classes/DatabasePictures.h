// Pictures as database values: JPEG bytes go through a temporary file, as
// the file layer reads and writes JPEG pictures. Where the platform cannot
// read JPEG files the picture is nil; where it cannot write them the bytes
// are empty.
#pragma once
#include "objects/core/RuntimeObject.h"
#include "support/strings/String.h"

// The picture the bytes hold (one reference), or nil; nil for no bytes.
RuntimeObject* PictureFromJPEGBytes(const string& bytes);
// The picture saved as JPEG; empty when it could not be saved or read back.
string JPEGBytesOfPicture(RuntimeObject* picture);
