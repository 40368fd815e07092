// Finds and reads the application image appended to an executable: the
// block sequence in front of the trailer. Every length it reads is checked
// against what the file still holds, so a damaged image is named, not
// followed past its end.
#pragma once
#include <stdio.h>

#include <string>

#include "runtime/image/ImageBlocks.h"

enum ImageReadStatus {
  kImageFound,    // blocks filled
  kImageAbsent,   // the file does not end with the trailer
  kImageDamaged,  // the trailer is there but the image is not sound; see problem
};

ImageReadStatus ReadAppendedImage(FILE* file, ImageBlocks* blocks, std::string* problem);

// Gives back the memory of blocks read by ReadAppendedImage or
// ReadLooseImageFiles (for tools and tests: the runtime keeps its image).
void ReleaseImageBlocks(ImageBlocks* blocks);
