// The application image appended to the executable (or its loose block
// files): read, link, register resources and options, run, shut down.
#pragma once
#include <stdint.h>

void LoadApplicationImage(const char* path);
