/*
 * Prints that the path holds no application image, and returns.
 */
#include "runtime/ApplicationImage.h"

#include <stdio.h>

void LoadApplicationImage(const char* path) { fprintf(stderr, "%s: no application image\n", path); }
