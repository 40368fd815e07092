// The first bytes of a file, read as they stand on disk: the picture and
// sound openers recognise bitmaps ("BM") and sounds ("RIFF", "FORM") by
// them.
#pragma once
#include <stddef.h>

#include <string>

#include "support/strings/String.h"

// Up to count bytes from the start of the regular file at the native path
// (looked up without following a planted link, PlantedLinks.h); fewer when
// the file is shorter, none when it cannot be opened or is no regular file.
std::string FileFirstBytes(const string& path, size_t count);
// The same of the file open as fd, whatever its position.
std::string FileFirstBytes(int fd, size_t count);
