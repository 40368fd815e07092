// The first bytes of a file, read as they stand on disk: the picture and
// sound openers recognise bitmaps ("BM") and sounds ("RIFF", "FORM") by
// them.
#pragma once
#include <stddef.h>

#include <string>

#include "support/strings/String.h"

// Up to count bytes from the start of the file at the native path; fewer
// when the file is shorter, none when it cannot be opened.
std::string FileFirstBytes(const string& path, size_t count);
