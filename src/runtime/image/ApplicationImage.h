// The application image appended to the executable (or its loose block
// files): read, link, register resources and options, run, shut down.
#pragma once
#include <stdint.h>

#include <string>

#include "runtime/image/ImageBlocks.h"

// Reads the image of the executable at path (or, when that cannot be opened,
// of /proc/self/exe; without a trailer, the loose block files of the working
// directory) and checks it whole: blocks, resource rows, option records,
// symbols. False with the problem when there is no sound image.
bool ReadApplicationImage(const char* path, ImageBlocks* blocks, std::string* problem);

// The whole run: read the image (a missing or damaged one ends the process
// with a message on standard error and status 1), link it, keep its
// resources and options, call its code at its first byte, and when that
// returns run the shutdown tasks.
void LoadApplicationImage(const char* path);
